/*
 * Carries out the user's selection actions. Each action writes ratios or flags into the selection
 * table, then funnels into PropagateSelection. PropagateSelection copies the ratios into the
 * statistics table, derives the enabled flags and runs Recalculate. The write steps sit in their
 * own update batch, so observers see the selection change before propagation starts. applyScheme
 * and ApplyEnabledFlags commit a pending grid edit before writing.
 */
#include "scheme.h"

#include "assessment.h"
#include "recalculate.h"

namespace tessora {

using Sel = SelectionTable;

void ApplyRecommendedLevel(Assessment &assessment, int level)
{
    SelectionTable &selection = assessment.selection;
    {
        const Table::UpdateBatch batch(selection);
        if (level >= 0 && level < kLevelCount) {
            for (int r = 0; r < kRowCount; ++r) {
                // Level 1 gives, for instance, 45 for the slab row and 85 for the partition row.
                // An index outside the range skips the writes but still propagates.
                const int ratio = rowDefinition(r).levelRatios[static_cast<std::size_t>(level)];
                Table::RowWriter(selection, r).setFloat(Sel::Ratio, ratio);
            }
        }
    }
    PropagateSelection(assessment);
}

void PropagateSelection(Assessment &assessment)
{
    SelectionTable &selection = assessment.selection;
    StatisticsTable &statistics = assessment.statistics;
    selection.commitPendingEdit();
    // Both batches stay open across Recalculate, so observers of these two tables are told only
    // when this function returns. Statistics observers are told first, as the later batch ends
    // first.
    const Table::UpdateBatch selectionBatch(selection);
    const Table::UpdateBatch statisticsBatch(statistics);
    for (int r = 0; r < kRowCount; ++r) {
        // A float item holds a float or null.
        const double *ratio = selection.cell(r, Sel::Ratio).floatIf();
        Table::RowWriter(statistics, r)
            .setFloat(StatisticsTable::Ratio, ratio ? std::optional(*ratio) : std::nullopt);
        // A null or zero ratio clears the flag. So checking the box of a row whose ratio is 0 is
        // undone here.
        Table::RowWriter(selection, r).setBoolean(Sel::Enabled, ratio && *ratio > 0.0);
    }
    Recalculate(assessment);
}

void ApplyEnabledFlags(Assessment &assessment)
{
    SelectionTable &selection = assessment.selection;
    selection.commitPendingEdit();
    {
        const Table::UpdateBatch batch(selection);
        for (int r = 0; r < kRowCount; ++r) {
            // Whether a null flag counts as disabled follows the assessment's null conversion
            // setting.
            if (logicalNot(selection.cell(r, Sel::Enabled)).toBoolean(assessment.nullConversion))
                Table::RowWriter(selection, r).setFloat(Sel::Ratio, 0.0);
        }
    }
    PropagateSelection(assessment);
}

void setItemEnabled(Assessment &assessment, int row, bool enabled)
{
    assessment.selection.setCell(row, Sel::Enabled, CellValue::boolean(enabled));
    ApplyEnabledFlags(assessment);
}

void setSelectedRatio(Assessment &assessment, int row, const CellValue &ratio)
{
    assessment.selection.setCell(row, Sel::Ratio, ratio);
    PropagateSelection(assessment);
}

bool selectionIsLevel(const Assessment &assessment, int level)
{
    if (level < 0 || level >= kLevelCount)
        return false;
    for (int r = 0; r < kRowCount; ++r) {
        const CellValue &ratio = assessment.selection.cell(r, Sel::Ratio);
        const int expected = rowDefinition(r).levelRatios[static_cast<std::size_t>(level)];
        // A null or non-numeric cell never matches; a number is compared as a double, so 45.0
        // matches a level ratio of 45.
        if (!ratio.isNumber() || ratio.toFloat(NullConversion::Strict) != expected)
            return false;
    }
    return true;
}

void applyScheme(Assessment &assessment, const SchemeRatios &ratios)
{
    SelectionTable &selection = assessment.selection;
    selection.commitPendingEdit();
    {
        const Table::UpdateBatch batch(selection);
        for (int r = 0; r < kRowCount; ++r) {
            const std::optional<double> &ratio = ratios[static_cast<std::size_t>(r)];
            selection.setCell(r, Sel::Ratio, ratio ? CellValue::real(*ratio) : CellValue());
        }
    }
    PropagateSelection(assessment);
}

} // namespace tessora
