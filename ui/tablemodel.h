#pragma once

#include "cellroles.h"
#include "table.h"

#include <QAbstractTableModel>
#include <QLocale>

namespace tessora {

// A flat grid adapter: row r and column c show cell (r, c) of the table. It
// reads and writes the table directly and turns the table's change reports
// into dataChanged. Subclasses say which columns are editable and how.
class TableModel : public QAbstractTableModel, protected TableObserver
{
    Q_OBJECT

public:
    TableModel(Table &table, QObject *parent = nullptr);
    ~TableModel() override;

    void setLocale(const QLocale &locale);
    // Where the tooltips of computed cells come from.
    void setToolTipSource(ToolTipSource tips) { m_tips = std::move(tips); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // Writes into the table; raises no calculation.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

protected:
    virtual EditorKind editorKind(int column) const = 0;
    virtual Qt::Alignment alignment(int column) const;
    virtual bool mergesEqualCells(int column) const;

    void cellsChanged(int firstRow, int lastRow, int firstItem, int lastItem) override;

private:
    Table &m_table;
    QLocale m_locale;
    ToolTipSource m_tips;
};

} // namespace tessora
