#include "tablemodel.h"

#include "cellroles.h"

namespace tessora {

TableModel::TableModel(Table &table, QObject *parent) : QAbstractTableModel(parent), m_table(table)
{
    m_table.addObserver(this);
}

TableModel::~TableModel()
{
    m_table.removeObserver(this);
}

void TableModel::setLocale(const QLocale &locale)
{
    m_locale = locale;
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

int TableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_table.rowCount();
}

int TableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_table.itemCount();
}

QVariant TableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const int column = index.column();
    return cellData(m_table, index.row(), column, role,
                    {editorKind(column), alignment(column), m_locale, &m_tips});
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    if (role == Qt::DisplayRole)
        return QString::fromUtf8(m_table.itemInfo(section).caption);
    if (role == MergeEqualCellsRole)
        return mergesEqualCells(section);
    return {};
}

Qt::ItemFlags TableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return cellFlags(editorKind(index.column()));
}

bool TableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid())
        return false;
    // The table reports the change back through cellsChanged.
    return writeCell(m_table, index.row(), index.column(), value, role, editorKind(index.column()));
}

Qt::Alignment TableModel::alignment(int column) const
{
    return defaultAlignment(m_table, column);
}

bool TableModel::mergesEqualCells(int) const
{
    return false;
}

void TableModel::cellsChanged(int firstRow, int lastRow, int firstItem, int lastItem)
{
    emit dataChanged(index(firstRow, firstItem), index(lastRow, lastItem));
}

} // namespace tessora
