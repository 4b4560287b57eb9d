#pragma once

#include "linearview.h"
#include "optimiser.h"

#include <QAbstractTableModel>
#include <QStringList>

namespace tessora {

struct Assessment;

// What the optimiser may do with each row, as a grid: the row's name, its
// current ratio and what one percent of it adds, then 锁定 and 排除 boxes
// (at most one ticked) and the cap, edited as a whole percent.
class RowLimitsModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column
    {
        Name,
        Current,
        RatePerPercent,
        CostPerPercent,
        Locked,
        Excluded,
        Cap,
        ColumnCount
    };

    explicit RowLimitsModel(const Assessment &assessment, QObject *parent = nullptr);

    const OptimiserLimits &limits() const { return m_limits; }
    void setRule(int row, RowRule rule);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

signals:
    void limitsChanged();

private:
    QStringList m_names;
    QStringList m_current;
    std::array<RowSlope, kRowCount> m_slopes{};
    OptimiserLimits m_limits;
};

} // namespace tessora
