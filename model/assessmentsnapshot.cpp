/*
 * Copies every cell of the statistics, selection and results tables into one flat row-major vector
 * per table, and can write the cells back or compare two copies bit for bit. tableOf maps a table
 * id to the assessment's table through the common Table base, const or not to match the
 * assessment, so the constructor and restoreTo walk all three tables the same way. A snapshot can
 * only be restored into an assessment whose tables have the row and item counts it was taken from,
 * since restoreTo indexes the stored vector by those counts.
 */
#include "assessmentsnapshot.h"

#include "assessment.h"

#include <algorithm>
#include <type_traits>

namespace tessora {
namespace {

// The result's constness follows A, so a const assessment yields a const Table; Results and any
// other id fall to the default branch.
template <typename A> auto &tableOf(A &assessment, AssessmentSnapshot::TableId table)
{
    using T = std::conditional_t<std::is_const_v<A>, const Table, Table>;
    switch (table) {
    case AssessmentSnapshot::Statistics:
        return static_cast<T &>(assessment.statistics);
    case AssessmentSnapshot::Selection:
        return static_cast<T &>(assessment.selection);
    default:
        return static_cast<T &>(assessment.results);
    }
}

} // namespace

AssessmentSnapshot::AssessmentSnapshot(const Assessment &assessment)
{
    for (int t = 0; t < TableCount; ++t) {
        const Table &table = tableOf(assessment, TableId(t));
        std::vector<CellValue> &cells = m_cells[std::size_t(t)];
        cells.reserve(std::size_t(table.rowCount() * table.itemCount()));
        for (int row = 0; row < table.rowCount(); ++row)
            for (int item = 0; item < table.itemCount(); ++item)
                cells.push_back(table.cell(row, item));
    }
}

void AssessmentSnapshot::restoreTo(Assessment &assessment) const
{
    for (int t = 0; t < TableCount; ++t) {
        Table &table = tableOf(assessment, TableId(t));
        const std::vector<CellValue> &cells = m_cells[std::size_t(t)];
        // The batch spans exactly one table's writes, giving that table's observers a single
        // notification.
        const Table::UpdateBatch batch(table);
        // The values came from a table of the same shape, so each is stored
        // as it is, with no conversion.
        std::size_t i = 0;
        for (int row = 0; row < table.rowCount(); ++row)
            for (int item = 0; item < table.itemCount(); ++item)
                table.setCell(row, item, cells[i++]);
    }
}

bool AssessmentSnapshot::isIdenticalTo(const AssessmentSnapshot &other) const
{
    for (int t = 0; t < TableCount; ++t) {
        const std::vector<CellValue> &a = m_cells[std::size_t(t)];
        const std::vector<CellValue> &b = other.m_cells[std::size_t(t)];
        // The four-iterator std::equal returns false when the lengths differ; floats match only by
        // their bits, so 0.0 and -0.0 differ while two NaNs with the same bits match.
        if (!std::equal(a.begin(), a.end(), b.begin(), b.end(),
                        [](const CellValue &x, const CellValue &y) { return x.isIdenticalTo(y); }))
            return false;
    }
    return true;
}

const std::vector<CellValue> &AssessmentSnapshot::cells(TableId table) const
{
    return m_cells[std::size_t(table)];
}

std::vector<CellValue> &AssessmentSnapshot::cells(TableId table)
{
    return m_cells[std::size_t(table)];
}

} // namespace tessora
