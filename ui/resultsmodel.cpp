/*
 * Specialises TableModel for the results grid: every column gets EditorKind::None, the score,
 * weight and weighted label columns align right and vertically centred, and all other columns keep
 * the base alignment.
 */
#include "resultsmodel.h"

namespace tessora {

ResultsModel::ResultsModel(ResultsTable &table, QObject *parent) : TableModel(table, parent) {}

EditorKind ResultsModel::editorKind(int) const
{
    return EditorKind::None;
}

Qt::Alignment ResultsModel::alignment(int column) const
{
    switch (column) {
    case ResultsTable::ScoreLabel:
    case ResultsTable::WeightLabel:
    case ResultsTable::WeightedLabel:
        return Qt::AlignRight | Qt::AlignVCenter;
    default:
        return TableModel::alignment(column);
    }
}

} // namespace tessora
