#pragma once

#include <QTableView>

namespace tessora {

// A table view that shows equal neighbouring cells of a column as one
// vertical cell, for the columns whose header says MergeEqualCellsRole.
// Spans follow row numbers in Qt, so they are rebuilt whenever data changes.
class MergedCellsTableView : public QTableView
{
    Q_OBJECT

public:
    explicit MergedCellsTableView(QWidget *parent = nullptr);

    void setModel(QAbstractItemModel *model) override;

private:
    void updateSpans();
};

} // namespace tessora
