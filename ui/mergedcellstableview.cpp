/*
 * Merges runs of equal adjacent cells into vertical spans, in the columns whose header sets
 * MergeEqualCellsRole. setModel connects the model's structural signals to updateSpans, which
 * clears every span and rebuilds them from the data. A data change rebuilds only when it touches a
 * merged column.
 */
#include "mergedcellstableview.h"

#include "itemroles.h"

namespace tessora {

MergedCellsTableView::MergedCellsTableView(QWidget *parent) : QTableView(parent) {}

void MergedCellsTableView::setModel(QAbstractItemModel *model)
{
    // Cutting every connection from the old model keeps its signals from rebuilding spans on this
    // view.
    if (QAbstractItemModel *old = this->model())
        disconnect(old, nullptr, this, nullptr);
    QTableView::setModel(model);
    if (!model)
        return;
    connect(
        model, &QAbstractItemModel::dataChanged, this,
        [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
            // Only a change in a merged column can move the spans.
            for (int c = topLeft.column(); c <= bottomRight.column(); ++c) {
                // Here this->model() is the model that emitted, since each setModel cuts the links
                // to the old one.
                if (this->model()->headerData(c, Qt::Horizontal, MergeEqualCellsRole).toBool()) {
                    updateSpans();
                    return;
                }
            }
        });
    connect(model, &QAbstractItemModel::modelReset, this, &MergedCellsTableView::updateSpans);
    connect(model, &QAbstractItemModel::layoutChanged, this, &MergedCellsTableView::updateSpans);
    connect(model, &QAbstractItemModel::rowsInserted, this, &MergedCellsTableView::updateSpans);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &MergedCellsTableView::updateSpans);
    updateSpans();
}

void MergedCellsTableView::updateSpans()
{
    QAbstractItemModel *m = model();
    clearSpans();
    if (!m)
        return;
    // Spans follow row numbers, not data: rebuild them from the data.
    const int rows = m->rowCount(rootIndex());
    for (int column = 0; column < m->columnCount(rootIndex()); ++column) {
        if (!m->headerData(column, Qt::Horizontal, MergeEqualCellsRole).toBool())
            continue;
        int start = 0;
        // row goes up to rows so the last run is closed. For example, values A, A, B, B, B give
        // spans of 2 at row 0 and 3 at row 2; a single-row run gets no span.
        for (int row = 1; row <= rows; ++row) {
            const bool runEnds = row == rows || m->index(row, column, rootIndex()).data() !=
                                                    m->index(start, column, rootIndex()).data();
            if (!runEnds)
                continue;
            if (row - start > 1)
                setSpan(start, column, row - start, 1);
            start = row;
        }
    }
}

} // namespace tessora
