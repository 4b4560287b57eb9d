#pragma once

#include "celladapter.h"

#include <QAbstractTableModel>

namespace tessora {

// A flat grid adapter: row r and column c show cell (r, c) of the table.
// Subclasses say which columns are editable and how.
class TableModel : public QAbstractTableModel, public CellAdapter
{
    Q_OBJECT

public:
    TableModel(Table &table, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // Writes into the table; raises no calculation.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

protected:
    virtual bool mergesEqualCells(int column) const;

    void cellsChanged(std::span<const CellRange> ranges) override;
};

} // namespace tessora
