#pragma once

#include "rowdefinitions.h"
#include "table.h"

namespace tessora {

// The category scores, their weights and weighted scores, the precast
// assembly rate and the four cost increments.
class ResultsTable : public Table
{
public:
    enum Item
    {
        ScoreLabel,  // "Z1=" ...
        Score,       // Z, percent points
        WeightLabel, // "α1=" ...
        Weight,      // α
        Spacer1,
        WeightedLabel, // "Z1α1=" ..., "预制装配率"
        Weighted,      // Z·α; row 3: the precast assembly rate
        Spacer2,
        CostLabel, // "直接成本增量" ...
        Cost,      // per unit of floor area
        ItemCount
    };
    // Rows: one per category, in category order, and the rate / total cost row.
    enum Row
    {
        MainStructure,
        Envelope,
        FitOut,
        Totals,
        RowCount
    };
    static constexpr int categoryRow(tessora::Category category) { return categoryIndex(category); }

    ResultsTable();
};

} // namespace tessora
