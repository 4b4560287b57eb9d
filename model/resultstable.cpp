#include "resultstable.h"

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
    const char16_t *scoreLabels[] = {u"Z1=", u"Z2=", u"Z3="};
    const char16_t *weightLabels[] = {u"α1=", u"α2=", u"α3="};
    const char16_t *weightedLabels[] = {u"Z1α1=", u"Z2α2=", u"Z3α3=", u"预制装配率"};
    const char16_t *costLabels[] = {u"直接成本增量", u"间接成本增量", u"措施费增量",
                                    u"合计成本增量"};
    const double weights[] = {0.5, 0.25, 0.25};
    for (int r = 0; r < RowCount; ++r) {
        if (r < Totals) {
            setCell(r, ScoreLabel, CellValue::text(scoreLabels[r]));
            setCell(r, WeightLabel, CellValue::text(weightLabels[r]));
            setCell(r, Weight, CellValue::real(weights[r]));
        }
        setCell(r, WeightedLabel, CellValue::text(weightedLabels[r]));
        setCell(r, CostLabel, CellValue::text(costLabels[r]));
    }
}

} // namespace tessora
