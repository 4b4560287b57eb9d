/*
 * Shows a Table flat: index (r, c) is cell (r, c), with reading, writing and flags handed to
 * CellAdapter, and only the column captions and the merge flag answered here. cellsChanged, the
 * CellAdapter hook for table changes, repaints the changed cells one at a time.
 */
#include "tablemodel.h"

namespace tessora {

TableModel::TableModel(Table &table, QObject *parent)
    : QAbstractTableModel(parent), CellAdapter(table)
{
}

int TableModel::rowCount(const QModelIndex &parent) const
{
    // A flat model: only the invisible root has rows, so no cell has children.
    return parent.isValid() ? 0 : table().rowCount();
}

int TableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : table().itemCount();
}

QVariant TableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    return cellData(index.row(), index.column(), role);
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    if (role == Qt::DisplayRole)
        return QString::fromUtf8(table().itemInfo(section).caption);
    // Exposes mergesEqualCells per column through MergeEqualCellsRole; the base answers false for
    // every column.
    if (role == MergeEqualCellsRole)
        return mergesEqualCells(section);
    return {};
}

Qt::ItemFlags TableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return cellFlags(index.column());
}

bool TableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid())
        return false;
    return writeCell(index.row(), index.column(), value, role);
}

bool TableModel::mergesEqualCells(int) const
{
    return false;
}

// Example: rows 1 to 2 by items 0 to 2 make six dataChanged signals, one per cell.
void TableModel::cellsChanged(std::span<const CellRange> ranges)
{
    // Cell by cell: a table view repaints a range of cells a pixel beyond it,
    // into the neighbouring cells, but a single cell exactly.
    for (const CellRange &r : ranges)
        for (int row = r.firstRow; row <= r.lastRow; ++row)
            for (int item = r.firstItem; item <= r.lastItem; ++item)
                emit dataChanged(index(row, item), index(row, item));
}

} // namespace tessora
