/*
 * Shows the statistics table as a two-level tree, with category groups at the top and the table's
 * records under them. Each index carries its level in internalId: 0 for a group row, group + 1 for
 * a record. m_location maps a record to its (group, position), so records and tree positions
 * convert both ways. Cell reads, writes and flags go through CellAdapter by record number, and
 * cellsChanged resets the tree only when the grouping itself changes.
 */
#include "statisticsmodel.h"

#include "project.h"
#include "statisticsbands.h"

#include <QFont>

#include <algorithm>

namespace tessora {

StatisticsModel::StatisticsModel(StatisticsTable &table, QObject *parent)
    : QAbstractItemModel(parent), CellAdapter(table), m_table(table)
{
    regroup();
}

void StatisticsModel::regroup()
{
    m_groups = groupByCategory(m_table);
    // One slot per table row, filled from the groups below; the vector is re-sized on every
    // regroup, so it follows the table's current row count.
    m_location.assign(static_cast<std::size_t>(m_table.rowCount()), {0, 0});
    for (std::size_t g = 0; g < m_groups.size(); ++g)
        for (std::size_t p = 0; p < m_groups[g].rows.size(); ++p)
            m_location[static_cast<std::size_t>(m_groups[g].rows[p])] = {int(g), int(p)};
}

EditorKind StatisticsModel::editorKind(int column) const
{
    // The item name and the building's own data take edits; the calculation
    // fills everything else.
    if (column == StatisticsTable::Name)
        return EditorKind::Text;
    return isDataItem(column) ? EditorKind::Number : EditorKind::None;
}

QModelIndex StatisticsModel::indexOfRecord(int record, int column) const
{
    if (record < 0 || record >= m_table.rowCount())
        return {};
    const auto [group, position] = m_location[static_cast<std::size_t>(record)];
    // Example: record 7 at position 2 of group 2 gives an index at row 2 with internalId 3;
    // recordOf reverses it.
    return createIndex(position, column, quintptr(group) + 1);
}

// Expects a record index: internalId minus 1 picks the group, and the row picks the record within
// it. A group index (id 0) is not one.
int StatisticsModel::recordOf(const QModelIndex &index) const
{
    const auto &group = m_groups[static_cast<std::size_t>(index.internalId() - 1)];
    return group.rows[static_cast<std::size_t>(index.row())];
}

QModelIndex StatisticsModel::index(int row, int column, const QModelIndex &parent) const
{
    if (!hasIndex(row, column, parent))
        return {};
    if (!parent.isValid())
        return createIndex(row, column, kGroupId);
    // Top-level rows all carry kGroupId and are numbered by their row; a child's id is its
    // parent's row plus 1, which keeps 0 free for groups.
    return createIndex(row, column, quintptr(parent.row()) + 1);
}

QModelIndex StatisticsModel::parent(const QModelIndex &child) const
{
    if (!child.isValid() || isGroup(child))
        return {};
    // The parent is the group named by the id, always at column 0, the one column rowCount gives
    // children.
    return createIndex(int(child.internalId() - 1), 0, kGroupId);
}

int StatisticsModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return int(m_groups.size());
    // Only column 0 of a group has children; records are leaves.
    if (isGroup(parent) && parent.column() == 0)
        return int(m_groups[static_cast<std::size_t>(parent.row())].rows.size());
    return 0;
}

int StatisticsModel::columnCount(const QModelIndex &) const
{
    return m_table.itemCount();
}

QVariant StatisticsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (isGroup(index)) {
        if (role == RecordIndexRole)
            return -1;
        // Group rows show text only in column 0: the category column's caption, " : ", then the
        // group's category.
        if (role == Qt::DisplayRole && index.column() == 0) {
            const auto &group = m_groups[static_cast<std::size_t>(index.row())];
            return QString::fromUtf8(m_table.itemInfo(StatisticsTable::Category).caption) +
                   QStringLiteral(" : ") + QString::fromStdU16String(group.category);
        }
        return {};
    }
    const int record = recordOf(index);
    const int column = index.column();
    if (isDataItem(column)) {
        // The building's own values stand out from the built-in ones.
        if (role == Qt::FontRole && differsFromBuiltIn(m_table, record, column)) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        // Carries dataValueProblem bound to this column to whoever asks for NumberRuleRole, so a
        // number can be checked before it is written.
        if (role == NumberRuleRole)
            return QVariant::fromValue(
                NumberRule{[column](double v) { return dataValueProblem(column, v); }});
    }
    return cellData(record, column, role);
}

QVariant StatisticsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    if (role == Qt::DisplayRole)
        return QString::fromUtf8(m_table.itemInfo(section).caption);
    if (role == BandCaptionRole)
        return QString::fromUtf8(statisticsBandCaption(section));
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    return {};
}

Qt::ItemFlags StatisticsModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    if (isGroup(index))
        return Qt::ItemIsEnabled;
    return cellFlags(index.column());
}

bool StatisticsModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || isGroup(index))
        return false;
    return writeCell(recordOf(index), index.column(), value, role);
}

bool StatisticsModel::groupsChanged() const
{
    const auto after = groupByCategory(m_table);
    // The four-iterator std::equal also returns false when the number of groups differs, so a new
    // or vanished category counts as a change.
    return !std::equal(m_groups.begin(), m_groups.end(), after.begin(), after.end(),
                       [](const CategoryGroup &x, const CategoryGroup &y) {
                           return x.category == y.category && x.rows == y.rows;
                       });
}

void StatisticsModel::cellsChanged(std::span<const CellRange> ranges)
{
    const bool categoryChanged = std::any_of(ranges.begin(), ranges.end(), [](const CellRange &r) {
        return r.firstItem <= StatisticsTable::Category && r.lastItem >= StatisticsTable::Category;
    });
    // A category edit that leaves every group's members and order as they were skips the reset and
    // falls through to plain repaints. A reset drops the view's expansion and spans, which the
    // window sets again on modelReset.
    if (categoryChanged && groupsChanged()) {
        beginResetModel();
        regroup();
        endResetModel();
        return;
    }
    // One dataChanged per record: the records of a range need not be
    // neighbours in the tree, and a one-row range keeps the view's repaint to
    // the cells themselves.
    for (const CellRange &r : ranges) {
        // Example: a range of rows 3 to 5 and items 2 to 4 emits three signals, each from item 2
        // to item 4 of one record.
        for (int record = r.firstRow; record <= r.lastRow; ++record)
            emit dataChanged(indexOfRecord(record, r.firstItem), indexOfRecord(record, r.lastItem));
    }
}

} // namespace tessora
