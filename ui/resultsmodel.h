#pragma once

#include "resultstable.h"
#include "tablemodel.h"

namespace tessora {

// The results grid: read-only, labels right-aligned and vertically centred.
class ResultsModel : public TableModel
{
    Q_OBJECT

public:
    explicit ResultsModel(ResultsTable &table, QObject *parent = nullptr);

protected:
    EditorKind editorKind(int column) const override;
    Qt::Alignment alignment(int column) const override;
};

} // namespace tessora
