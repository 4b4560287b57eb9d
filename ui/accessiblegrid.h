#pragma once

#include <QAccessibleWidget>
#include <QHash>
#include <QPersistentModelIndex>

class QAbstractItemView;
class QHeaderView;

namespace tessora {

// What assistive technology sees of a grid (a table or a tree view): a named
// table whose children are its header cells and its cells, laid out as the
// views number them in their accessibility events: the column headers first,
// then one row of children per shown row, a table's row header leading each.
// Rows are a tree's shown rows, in display order.
class AccessibleGrid : public QAccessibleWidget, public QAccessibleTableInterface
{
public:
    explicit AccessibleGrid(QAbstractItemView *view);
    ~AccessibleGrid() override;

    // Gives a view this interface and its accessible name. Call it right after
    // creating the view, before anything else asks for the view's interface.
    static void attach(QAbstractItemView *view, const QString &name);

    QAbstractItemView *view() const;
    QHeaderView *header(Qt::Orientation orientation) const;
    // The model index shown in a row and column of the grid; the row of one.
    QModelIndex indexAt(int row, int column) const;
    int rowOf(const QModelIndex &index) const;
    // The header cell of a column, or of a row (tables only).
    QAccessibleInterface *headerCell(Qt::Orientation orientation, int section) const;

    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QAccessibleInterface *focusChild() const override;
    void *interface_cast(QAccessible::InterfaceType type) override;

    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    QAccessibleInterface *cellAt(int row, int column) const override;
    int selectedCellCount() const override;
    QList<QAccessibleInterface *> selectedCells() const override;
    QString columnDescription(int column) const override;
    QString rowDescription(int row) const override;
    int selectedColumnCount() const override { return int(selectedColumns().size()); }
    int selectedRowCount() const override { return int(selectedRows().size()); }
    int columnCount() const override;
    int rowCount() const override;
    QList<int> selectedColumns() const override;
    QList<int> selectedRows() const override;
    bool isColumnSelected(int column) const override;
    bool isRowSelected(int row) const override;
    bool selectRow(int row) override { return selectLine(row, true, true); }
    bool selectColumn(int column) override { return selectLine(column, false, true); }
    bool unselectRow(int row) override { return selectLine(row, true, false); }
    bool unselectColumn(int column) override { return selectLine(column, false, false); }
    void modelChange(QAccessibleTableModelChangeEvent *event) override;

private:
    bool isTree() const;
    // Children in one row: the columns, and a table's row header before them.
    int childrenPerRow() const;
    QAccessibleInterface *cellFor(const QModelIndex &index) const;
    bool selectLine(int line, bool row, bool select);

    mutable QHash<QPersistentModelIndex, QAccessible::Id> m_cells;
    // Header cells by section; row headers at -2 - row, the corner at -1.
    mutable QHash<int, QAccessible::Id> m_headers;
};

} // namespace tessora
