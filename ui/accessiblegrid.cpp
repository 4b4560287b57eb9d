/*
 * Implements AccessibleGrid, the accessibility interface for table and tree views marked by
 * `attach`. `attach` installs a factory once and tags the view with a property; the factory then
 * builds an AccessibleGrid only for tagged views. Children form a flat list of (rows + 1) ×
 * childrenPerRow entries, with the header row first. Cell and header interfaces are created on
 * first request, registered with QAccessible and cached by id in the mutable hashes. The
 * destructor deletes them, and modelChange drops those whose index or section is gone. A tree's
 * rows are its shown rows, found by walking indexBelow from the top, so each lookup takes time
 * linear in the number of shown rows.
 */
#include "accessiblegrid.h"

#include "accessiblegridcell.h"
#include "accessiblegridheader.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QTableView>
#include <QTreeView>

namespace tessora {
namespace {

const char *const kMarker = "tessoraAccessibleGrid";

// The class name is ignored. Untagged objects get nullptr, which leaves them to the other
// factories and Qt's defaults.
QAccessibleInterface *gridFactory(const QString &, QObject *object)
{
    auto *view = qobject_cast<QAbstractItemView *>(object);
    if (view && view->property(kMarker).toBool())
        return new AccessibleGrid(view);
    return nullptr;
}

// The interface registered under `id`, or the one `make` gives, registered.
template <typename Make> QAccessibleInterface *registered(QAccessible::Id &id, Make make)
{
    // An id of 0 means nothing has been registered yet. An id whose interface was deleted
    // elsewhere yields nullptr, and a new interface replaces it.
    if (QAccessibleInterface *iface = id ? QAccessible::accessibleInterface(id) : nullptr)
        return iface;
    QAccessibleInterface *iface = make();
    // `id` refers into the cache hash, so this assignment stores the new id there.
    id = QAccessible::registerAccessibleInterface(iface);
    return iface;
}

} // namespace

// Tree views report the Tree role; all other views report Table.
AccessibleGrid::AccessibleGrid(QAbstractItemView *view)
    : QAccessibleWidget(view,
                        qobject_cast<QTreeView *>(view) ? QAccessible::Tree : QAccessible::Table)
{
}

AccessibleGrid::~AccessibleGrid()
{
    // Registered interfaces belong to QAccessible, so they are released by id.
    for (const QAccessible::Id id : std::as_const(m_cells))
        QAccessible::deleteAccessibleInterface(id);
    for (const QAccessible::Id id : std::as_const(m_headers))
        QAccessible::deleteAccessibleInterface(id);
}

void AccessibleGrid::attach(QAbstractItemView *view, const QString &name)
{
    // A function-local static runs its initializer only once, so the factory is installed a single
    // time however many views are attached.
    static const bool installed = [] {
        QAccessible::installFactory(gridFactory);
        return true;
    }();
    Q_UNUSED(installed);
    view->setProperty(kMarker, true);
    // An interface Qt's own factory made for the view earlier gives way.
    QAccessibleInterface *existing = QAccessible::queryAccessibleInterface(view);
    if (existing && !dynamic_cast<AccessibleGrid *>(existing))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(existing));
    view->setAccessibleName(name);
}

QAbstractItemView *AccessibleGrid::view() const
{
    return static_cast<QAbstractItemView *>(object());
}

bool AccessibleGrid::isTree() const
{
    return qobject_cast<const QTreeView *>(view()) != nullptr;
}

QHeaderView *AccessibleGrid::header(Qt::Orientation orientation) const
{
    if (const auto *tree = qobject_cast<const QTreeView *>(view()))
        return orientation == Qt::Horizontal ? tree->header() : nullptr;
    if (const auto *table = qobject_cast<const QTableView *>(view()))
        return orientation == Qt::Horizontal ? table->horizontalHeader() : table->verticalHeader();
    return nullptr;
}

int AccessibleGrid::childrenPerRow() const
{
    // For example, a table with 3 columns has 4 children per row; a tree with 3 columns has 3.
    return columnCount() + (isTree() ? 0 : 1);
}

int AccessibleGrid::columnCount() const
{
    const QAbstractItemModel *model = view()->model();
    return model ? model->columnCount(view()->rootIndex()) : 0;
}

int AccessibleGrid::rowCount() const
{
    const QAbstractItemModel *model = view()->model();
    if (!model)
        return 0;
    if (const auto *tree = qobject_cast<const QTreeView *>(view())) {
        // Counts shown rows only: indexBelow skips the children of collapsed items.
        int rows = 0;
        for (QModelIndex i = model->index(0, 0, tree->rootIndex()); i.isValid();
             i = tree->indexBelow(i))
            ++rows;
        return rows;
    }
    return model->rowCount(view()->rootIndex());
}

QModelIndex AccessibleGrid::indexAt(int row, int column) const
{
    const QAbstractItemModel *model = view()->model();
    if (!model || row < 0 || column < 0 || column >= columnCount())
        return {};
    if (const auto *tree = qobject_cast<const QTreeView *>(view())) {
        QModelIndex i = model->index(0, 0, tree->rootIndex());
        for (int r = 0; r < row && i.isValid(); ++r)
            i = tree->indexBelow(i);
        // indexBelow walks column 0, so the cell is taken from the same shown row at the requested
        // column.
        return i.isValid() ? i.siblingAtColumn(column) : QModelIndex();
    }
    return model->index(row, column, view()->rootIndex());
}

int AccessibleGrid::rowOf(const QModelIndex &index) const
{
    if (!index.isValid() || index.model() != view()->model())
        return -1;
    if (const auto *tree = qobject_cast<const QTreeView *>(view())) {
        // The walk visits column-0 indexes, so the cell is compared by its column-0 sibling.
        const QModelIndex wanted = index.siblingAtColumn(0);
        int row = 0;
        for (QModelIndex i = tree->model()->index(0, 0, tree->rootIndex()); i.isValid();
             i = tree->indexBelow(i), ++row)
            if (i == wanted)
                return row;
        return -1; // under a collapsed row
    }
    // In a table, only direct children of the root index have a row.
    return index.parent() == view()->rootIndex() ? index.row() : -1;
}

int AccessibleGrid::childCount() const
{
    // The extra row holds the column headers. For example, a table with 2 rows and 3 columns has
    // (2 + 1) × 4 = 12 children.
    return view()->model() ? (rowCount() + 1) * childrenPerRow() : 0;
}

QAccessibleInterface *AccessibleGrid::child(int index) const
{
    const int perRow = childrenPerRow();
    if (index < 0 || perRow == 0 || index >= childCount())
        return nullptr;
    // Example: a table with 3 columns (4 per row) and index 5 gives row 0, column 1, then column 0
    // after the row header, which is cell (0, 0). Index 0 gives row -1, column 0, which is the
    // corner. Index 2 gives horizontal header section 1.
    const int row = index / perRow - 1; // -1: the header row
    int column = index % perRow;
    if (!isTree()) {
        if (column == 0)
            return headerCell(Qt::Vertical, row); // row -1: the corner
        --column;
    }
    if (row < 0)
        return headerCell(Qt::Horizontal, column);
    return cellFor(indexAt(row, column));
}

QAccessibleInterface *AccessibleGrid::headerCell(Qt::Orientation orientation, int section) const
{
    // Row section 0 maps to -2 and the corner (section -1) maps to -1, so row keys never collide
    // with column sections.
    const int key = orientation == Qt::Horizontal ? section : -2 - section;
    // operator[] inserts a 0 id on first use, which makes `registered` create the header.
    return registered(m_headers[key],
                      [&] { return new AccessibleGridHeader(view(), orientation, section); });
}

QAccessibleInterface *AccessibleGrid::cellFor(const QModelIndex &index) const
{
    if (!index.isValid())
        return nullptr;
    // A persistent index keeps the cache key pointing at the same item when rows move, and it
    // turns invalid when the item is removed.
    return registered(m_cells[QPersistentModelIndex(index)],
                      [&] { return new AccessibleGridCell(view(), index); });
}

int AccessibleGrid::indexOfChild(const QAccessibleInterface *child) const
{
    const int perRow = childrenPerRow();
    const int lead = isTree() ? 0 : 1;
    if (const auto *cell = dynamic_cast<const AccessibleGridCell *>(child)) {
        const int row = rowOf(cell->index());
        // The inverse of child(). For a table with 4 children per row, cell (0, 0) gives (0 + 1) ×
        // 4 + 1 + 0 = 5. A cell hidden under a collapsed row gives -1.
        return row < 0 ? -1 : (row + 1) * perRow + lead + cell->index().column();
    }
    if (const auto *head = dynamic_cast<const AccessibleGridHeader *>(child)) {
        if (head->orientation() == Qt::Horizontal)
            return lead + head->section();
        // Row header s gives (s + 1) × perRow, so the corner (section -1) is child 0.
        return (head->section() + 1) * perRow; // the corner is section -1
    }
    return -1;
}

QAccessibleInterface *AccessibleGrid::childAt(int x, int y) const
{
    // x and y are screen coordinates. Points outside the viewport, such as on the headers, give no
    // cell.
    const QPoint inViewport = view()->viewport()->mapFromGlobal(QPoint(x, y));
    if (!view()->viewport()->rect().contains(inViewport))
        return nullptr;
    return cellFor(view()->indexAt(inViewport));
}

QAccessibleInterface *AccessibleGrid::focusChild() const
{
    // With no current index, cellFor gives nullptr.
    return cellFor(view()->currentIndex());
}

void *AccessibleGrid::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessibleInterface *AccessibleGrid::cellAt(int row, int column) const
{
    return cellFor(indexAt(row, column));
}

int AccessibleGrid::selectedCellCount() const
{
    const QItemSelectionModel *selection = view()->selectionModel();
    // Counts every index the selection model holds, whether or not it is shown.
    return selection ? int(selection->selectedIndexes().size()) : 0;
}

QList<QAccessibleInterface *> AccessibleGrid::selectedCells() const
{
    QList<QAccessibleInterface *> cells;
    if (const QItemSelectionModel *selection = view()->selectionModel())
        for (const QModelIndex &index : selection->selectedIndexes())
            if (QAccessibleInterface *cell = cellFor(index))
                cells << cell;
    return cells;
}

QString AccessibleGrid::columnDescription(int column) const
{
    const QAbstractItemModel *model = view()->model();
    return model ? model->headerData(column, Qt::Horizontal).toString() : QString();
}

QString AccessibleGrid::rowDescription(int row) const
{
    const QAbstractItemModel *model = view()->model();
    // Trees have no vertical header, so their rows have no description.
    return model && !isTree() ? model->headerData(row, Qt::Vertical).toString() : QString();
}

QList<int> AccessibleGrid::selectedColumns() const
{
    QList<int> columns;
    for (int c = 0; c < columnCount(); ++c)
        if (isColumnSelected(c))
            columns << c;
    return columns;
}

QList<int> AccessibleGrid::selectedRows() const
{
    QList<int> rows;
    const int count = rowCount();
    for (int r = 0; r < count; ++r)
        if (isRowSelected(r))
            rows << r;
    return rows;
}

bool AccessibleGrid::isColumnSelected(int column) const
{
    // A column counts as selected only if its cell in every shown row is selected; an empty grid
    // has no selected column.
    const int rows = rowCount();
    if (!view()->selectionModel() || rows == 0)
        return false;
    for (int r = 0; r < rows; ++r)
        if (!view()->selectionModel()->isSelected(indexAt(r, column)))
            return false;
    return true;
}

bool AccessibleGrid::isRowSelected(int row) const
{
    const QModelIndex index = indexAt(row, 0);
    // The model row and parent are used because a tree's shown row number differs from the item's
    // row under its parent.
    return index.isValid() && view()->selectionModel() &&
           view()->selectionModel()->isRowSelected(index.row(), index.parent());
}

bool AccessibleGrid::selectLine(int line, bool row, bool select)
{
    QItemSelectionModel *selection = view()->selectionModel();
    // A view that allows no selection refuses the request.
    if (!selection || view()->selectionMode() == QAbstractItemView::NoSelection)
        return false;
    const QModelIndex first = row ? indexAt(line, 0) : indexAt(0, line);
    if (!first.isValid())
        return false;
    QItemSelectionModel::SelectionFlags flags =
        select ? QItemSelectionModel::Select : QItemSelectionModel::Deselect;
    if (row) {
        // The Rows flag extends the selection to the whole row under the first cell's parent.
        selection->select(first, flags | QItemSelectionModel::Rows);
        return true;
    }
    // A tree's column runs through every shown row.
    QItemSelection cells;
    const int rows = rowCount();
    for (int r = 0; r < rows; ++r)
        cells.select(indexAt(r, line), indexAt(r, line));
    selection->select(cells, flags);
    return true;
}

void AccessibleGrid::modelChange(QAccessibleTableModelChangeEvent *event)
{
    // Cells follow their model index; those whose index is gone go too, and
    // headers past the new counts.
    Q_UNUSED(event);
    // An invalid persistent index means its item was removed from the model.
    for (auto it = m_cells.begin(); it != m_cells.end();) {
        if (it.key().isValid()) {
            ++it;
            continue;
        }
        QAccessible::deleteAccessibleInterface(it.value());
        it = m_cells.erase(it);
    }
    const QAbstractItemModel *model = view()->model();
    const int columns = columnCount();
    const int rows = model ? model->rowCount(view()->rootIndex()) : 0;
    for (auto it = m_headers.begin(); it != m_headers.end();) {
        const int key = it.key();
        // With 3 columns and 2 rows: key 3 is dropped, key -4 (row 2) is dropped, and the corner
        // key -1 is always kept.
        const bool gone = key >= 0 ? key >= columns : key <= -2 && -2 - key >= rows;
        if (!gone) {
            ++it;
            continue;
        }
        QAccessible::deleteAccessibleInterface(it.value());
        it = m_headers.erase(it);
    }
}

} // namespace tessora
