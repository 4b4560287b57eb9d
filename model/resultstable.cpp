/*
 * Builds the results table with its fixed label cells and initial weights, leaving the scores,
 * weighted scores and costs for the calculation to fill.
 */
#include "resultstable.h"

#include "rowdefinitions.h"

namespace tessora {

ResultsTable::ResultsTable()
    : Table(
          {
              {"", ItemKind::String, DisplayFormat::Text},
              {"", ItemKind::Float, DisplayFormat::Percent2},
              {"", ItemKind::String, DisplayFormat::Text},
              {"", ItemKind::Float, DisplayFormat::Fixed2},
              {"", ItemKind::String, DisplayFormat::Text},
              {"", ItemKind::String, DisplayFormat::Text},
              {"", ItemKind::Float, DisplayFormat::Percent2},
              {"", ItemKind::String, DisplayFormat::Text},
              {"", ItemKind::String, DisplayFormat::Text},
              {"", ItemKind::Float, DisplayFormat::Currency},
          },
          RowCount)
{
    // One row per category, in category order, then the totals row.
    for (int r = 0; r < kCategoryCount; ++r) {
        // Row r is also category r here, because the first three Row values follow the Category
        // order. E.g. category Z1 gives the labels "Z1=", "α1=" and "Z1α1=" and the weight 0.5.
        const CategoryDefinition &category = categoryDefinition(static_cast<tessora::Category>(r));
        const std::u16string code = category.code;
        const std::u16string alpha = category.weightSymbol;
        setCell(r, ScoreLabel, CellValue::text(code + u"="));
        setCell(r, WeightLabel, CellValue::text(alpha + u"="));
        setCell(r, Weight, CellValue::real(category.initialWeight));
        setCell(r, WeightedLabel, CellValue::text(code + alpha + u"="));
    }
    // Only the totals row gets a caption in the weighted-label column; its score and weight labels
    // stay unset.
    setCell(Totals, WeightedLabel, CellValue::text(u"预制装配率"));
    const char16_t *costLabels[] = {u"直接成本增量", u"间接成本增量", u"措施费增量",
                                    u"合计成本增量"};
    // There are exactly four cost labels, one per row including the totals row, indexed by row.
    for (int r = 0; r < RowCount; ++r)
        setCell(r, CostLabel, CellValue::text(costLabels[r]));
}

} // namespace tessora
