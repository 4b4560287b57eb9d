#pragma once

#include "selectiontable.h"
#include "tablemodel.h"

namespace tessora {

// The configuration grid over the selection table: every column editable,
// "分类" merged, "是否启用" a check box, "选用比例" a ratio spin.
class SelectionModel : public TableModel
{
    Q_OBJECT

public:
    explicit SelectionModel(SelectionTable &table, QObject *parent = nullptr);

protected:
    EditorKind editorKind(int column) const override;
    bool mergesEqualCells(int column) const override;
};

} // namespace tessora
