#include "selectionmodel.h"

namespace tessora {

SelectionModel::SelectionModel(SelectionTable &table, QObject *parent) : TableModel(table, parent)
{
}

EditorKind SelectionModel::editorKind(int column) const
{
    switch (column) {
    case Enabled:
        return EditorKind::CheckBox;
    case Ratio:
        return EditorKind::RatioSpin;
    default:
        return EditorKind::Text;
    }
}

bool SelectionModel::mergesEqualCells(int column) const
{
    return column == Category;
}

} // namespace tessora
