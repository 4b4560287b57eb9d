#pragma once

#include "categorygroups.h"
#include "celladapter.h"
#include "statisticstable.h"

#include <QAbstractItemModel>

namespace tessora {

// The statistics grid: one group row per category (ascending UTF-16 order),
// the records under it. Columns are the table's items in order; the category
// column is there to be hidden. Reads and writes the table directly; record
// indices never change with the grouping.
class StatisticsModel : public QAbstractItemModel, public CellAdapter
{
    Q_OBJECT

public:
    explicit StatisticsModel(StatisticsTable &table, QObject *parent = nullptr);
    // The index of a record's row, under its group.
    QModelIndex indexOfRecord(int record, int column) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

protected:
    void cellsChanged(std::span<const CellRange> ranges) override;
    EditorKind editorKind(int column) const override;

private:
    static constexpr quintptr kGroupId = 0;
    bool isGroup(const QModelIndex &index) const { return index.internalId() == kGroupId; }
    int recordOf(const QModelIndex &index) const;
    void regroup();
    bool groupsChanged() const;

    const StatisticsTable &m_table;
    std::vector<CategoryGroup> m_groups;
    std::vector<std::pair<int, int>> m_location; // record -> (group, position)
};

} // namespace tessora
