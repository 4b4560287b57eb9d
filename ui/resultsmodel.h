#pragma once

#include "resultstable.h"
#include "tablemodel.h"

namespace tessora {

// The results grid: read-only, labels right-aligned and vertically centred.
class ResultsModel : public TableModel
{
    Q_OBJECT

public:
    enum Column
    {
        ScoreLabel = ResultsTable::ScoreLabel,
        Score = ResultsTable::Score,
        WeightLabel = ResultsTable::WeightLabel,
        Weight = ResultsTable::Weight,
        Spacer1 = ResultsTable::Spacer1,
        WeightedLabel = ResultsTable::WeightedLabel,
        Weighted = ResultsTable::Weighted,
        Spacer2 = ResultsTable::Spacer2,
        CostLabel = ResultsTable::CostLabel,
        Cost = ResultsTable::Cost,
    };

    explicit ResultsModel(ResultsTable &table, QObject *parent = nullptr);

protected:
    EditorKind editorKind(int column) const override;
    Qt::Alignment alignment(int column) const override;
};

} // namespace tessora
