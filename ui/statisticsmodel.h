#pragma once

#include "categorygroups.h"
#include "cellroles.h"
#include "statisticstable.h"

#include <QAbstractItemModel>
#include <QLocale>

namespace tessora {

// The statistics grid: one group row per category (ascending UTF-16 order),
// the records under it. Columns are the table's items in order; the category
// column is there to be hidden. Reads and writes the table directly; record
// indices never change with the grouping.
class StatisticsModel : public QAbstractItemModel, protected TableObserver
{
    Q_OBJECT

public:
    enum Column
    {
        Name = StatisticsTable::Name,
        Implemented = StatisticsTable::Implemented,
        Usage = StatisticsTable::Usage,
        Ratio = StatisticsTable::Ratio,
        PartTotal = StatisticsTable::PartTotal,
        Score = StatisticsTable::Score,
        IndicatorUnit = StatisticsTable::IndicatorUnit,
        Coefficient = StatisticsTable::Coefficient,
        WorkQuantity = StatisticsTable::WorkQuantity,
        PriceDifference = StatisticsTable::PriceDifference,
        Increment = StatisticsTable::Increment,
        Category = StatisticsTable::Category,
        ColumnCount
    };

    explicit StatisticsModel(StatisticsTable &table, QObject *parent = nullptr);
    ~StatisticsModel() override;

    void setLocale(const QLocale &locale);
    // Where the tooltips of computed cells come from.
    void setToolTipSource(ToolTipSource tips) { m_tips = std::move(tips); }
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
    void cellsChanged(int firstRow, int lastRow, int firstItem, int lastItem) override;

private:
    static constexpr quintptr kGroupId = 0;
    static EditorKind editorKind(int column);
    bool isGroup(const QModelIndex &index) const { return index.internalId() == kGroupId; }
    int recordOf(const QModelIndex &index) const;
    void regroup();

    StatisticsTable &m_table;
    QLocale m_locale;
    ToolTipSource m_tips;
    std::vector<CategoryGroup> m_groups;
    std::vector<std::pair<int, int>> m_location; // record -> (group, position)
};

} // namespace tessora
