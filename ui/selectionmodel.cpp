/*
 * Answers the two per-column questions TableModel leaves to subclasses; headerData passes
 * mergesEqualCells out as MergeEqualCellsRole, and any column not named below edits as plain text.
 */
#include "selectionmodel.h"

namespace tessora {

SelectionModel::SelectionModel(SelectionTable &table, QObject *parent) : TableModel(table, parent)
{
}

EditorKind SelectionModel::editorKind(int column) const
{
    switch (column) {
    case SelectionTable::Enabled:
        return EditorKind::CheckBox;
    case SelectionTable::Ratio:
        return EditorKind::RatioSpin;
    default:
        return EditorKind::Text;
    }
}

bool SelectionModel::mergesEqualCells(int column) const
{
    return column == SelectionTable::Category;
}

} // namespace tessora
