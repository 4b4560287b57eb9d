/*
 * Exposes one model index of an item view as an accessible cell, a leaf whose name, state,
 * geometry and actions are read from the view and its model on each query. Queries first check
 * isValid, so a cell whose view is gone, whose model was swapped or whose row was removed answers
 * with empty text or an invalid state. Edits made through the text interface build a whole new
 * value string and hand it to commit. Commit parses ratio cells, then passes the value to a
 * CellDelegate, or else to the model's setData. The toggle action either runs the delegate's Space
 * handling for a tick the user may change, or flips the cell's selection.
 */
#include "accessiblegridcell.h"

#include "accessiblegrid.h"
#include "celldelegate.h"
#include "itemroles.h"
#include "ratiospinbox.h"
#include "ratiotext.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTreeView>

#include <algorithm>
#include <optional>

namespace tessora {

AccessibleGridCell::AccessibleGridCell(QAbstractItemView *view, const QModelIndex &index)
    : AccessibleGridPart(view), m_index(index)
{
}

bool AccessibleGridCell::isValid() const
{
    // The index is persistent, so it turns invalid when its row or column is removed; comparing
    // models also rejects a cell made before the view was given another model.
    return m_view && m_view->model() && m_index.isValid() && m_index.model() == m_view->model();
}

QAccessibleInterface *AccessibleGridCell::table() const
{
    return parent();
}

bool AccessibleGridCell::isCheckBox() const
{
    // Any cell whose model gives a check state is a tick box, whether or not the user may change
    // it.
    return isValid() && m_index.data(Qt::CheckStateRole).isValid();
}

bool AccessibleGridCell::isUserCheckable() const
{
    return isCheckBox() && (m_index.flags() & Qt::ItemIsUserCheckable);
}

bool AccessibleGridCell::isEditable() const
{
    return isValid() && (m_index.flags() & Qt::ItemIsEditable);
}

QString AccessibleGridCell::text(QAccessible::Text t) const
{
    if (!isValid())
        return {};
    switch (t) {
    case QAccessible::Name: {
        const QString name = m_index.data(Qt::AccessibleTextRole).toString();
        // With no accessible text, the cell is named by the text it shows.
        return name.isEmpty() ? m_index.data(Qt::DisplayRole).toString() : name;
    }
    case QAccessible::Description:
        return m_index.data(Qt::AccessibleDescriptionRole).toString();
    case QAccessible::Value:
        // Only editable cells expose a value, in the same text form that the text interface
        // offers.
        return isEditable() ? editText() : QString();
    default:
        return {};
    }
}

void AccessibleGridCell::setText(QAccessible::Text t, const QString &text)
{
    // Other text kinds are ignored, and commit's result is dropped because setText returns
    // nothing.
    if (t == QAccessible::Value)
        commit(text);
}

QRect AccessibleGridCell::rect() const
{
    if (!isValid())
        return {};
    // Only the part inside the viewport counts, so a cell scrolled fully out of view gets an empty
    // rect, and state then reports it as invisible.
    const QRect cell = m_view->visualRect(m_index).intersected(m_view->viewport()->rect());
    if (cell.isEmpty())
        return {};
    // visualRect is in viewport coordinates, while accessibility wants screen coordinates.
    return QRect(m_view->viewport()->mapToGlobal(cell.topLeft()), cell.size());
}

QAccessible::Role AccessibleGridCell::role() const
{
    // Cells of a tree view report as tree items, and those of any other view as table cells.
    return qobject_cast<const QTreeView *>(m_view) ? QAccessible::TreeItem : QAccessible::Cell;
}

QAccessible::State AccessibleGridCell::state() const
{
    QAccessible::State state;
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    const Qt::ItemFlags flags = m_index.flags();
    state.invisible = rect().isEmpty();
    state.disabled = !m_view->isEnabled() || !(flags & Qt::ItemIsEnabled);
    // Only selectable cells are reported as focusable.
    if (flags & Qt::ItemIsSelectable) {
        state.selectable = true;
        state.focusable = true;
        state.extSelectable = m_view->selectionMode() == QAbstractItemView::ExtendedSelection;
        state.multiSelectable = m_view->selectionMode() == QAbstractItemView::MultiSelection;
    }
    state.selected = isSelected();
    // Focused only while the grid itself has the focus.
    state.focused = m_view->hasFocus() && m_view->currentIndex() == m_index;
    if (isCheckBox()) {
        const auto check = m_index.data(Qt::CheckStateRole).value<Qt::CheckState>();
        state.checkable = true;
        state.checked = check == Qt::Checked;
        state.checkStateMixed = check == Qt::PartiallyChecked;
    }
    state.editable = isEditable();
    // A cell counts as writable when it is editable or the user can tick it; a computed tick is
    // read-only.
    state.readOnly = !state.editable && !isUserCheckable();
    if (const auto *tree = qobject_cast<const QTreeView *>(m_view)) {
        // Expansion belongs to the row, so it is read from column 0 of this cell's row, whatever
        // column the cell is in.
        const QModelIndex first = QModelIndex(m_index).siblingAtColumn(0);
        state.expandable = m_index.model()->hasChildren(first);
        state.expanded = state.expandable && tree->isExpanded(first);
    }
    return state;
}

void *AccessibleGridCell::interface_cast(QAccessible::InterfaceType type)
{
    switch (type) {
    case QAccessible::TableCellInterface:
        return static_cast<QAccessibleTableCellInterface *>(this);
    case QAccessible::ActionInterface:
        return static_cast<QAccessibleActionInterface *>(this);
    case QAccessible::TextInterface:
        // The two text interfaces are handed out only while the cell is editable, so the answer
        // follows the index's current flags.
        return isEditable() ? static_cast<QAccessibleTextInterface *>(this) : nullptr;
    case QAccessible::EditableTextInterface:
        return isEditable() ? static_cast<QAccessibleEditableTextInterface *>(this) : nullptr;
    default:
        return nullptr;
    }
}

bool AccessibleGridCell::isSelected() const
{
    return isValid() && m_view->selectionModel() && m_view->selectionModel()->isSelected(m_index);
}

QList<QAccessibleInterface *> AccessibleGridCell::columnHeaderCells() const
{
    const AccessibleGrid *grid = this->grid();
    if (!grid || !isValid())
        return {};
    return {grid->headerCell(Qt::Horizontal, m_index.column())};
}

QList<QAccessibleInterface *> AccessibleGridCell::rowHeaderCells() const
{
    const AccessibleGrid *grid = this->grid();
    // Row headers are offered only for table views; cells of a tree view get none.
    if (!grid || !isValid() || !qobject_cast<const QTableView *>(m_view))
        return {};
    return {grid->headerCell(Qt::Vertical, m_index.row())};
}

int AccessibleGridCell::columnIndex() const
{
    return isValid() ? m_index.column() : -1;
}

int AccessibleGridCell::rowIndex() const
{
    const AccessibleGrid *grid = this->grid();
    // The row number is the grid's rowOf for the index, not the index's own row.
    return grid && isValid() ? grid->rowOf(m_index) : -1;
}

int AccessibleGridCell::columnExtent() const
{
    const auto *table = qobject_cast<const QTableView *>(m_view);
    // Spans exist only in table views; in any other view a cell covers one column and one row.
    return table && isValid() ? table->columnSpan(m_index.row(), m_index.column()) : 1;
}

int AccessibleGridCell::rowExtent() const
{
    const auto *table = qobject_cast<const QTableView *>(m_view);
    return table && isValid() ? table->rowSpan(m_index.row(), m_index.column()) : 1;
}

QStringList AccessibleGridCell::actionNames() const
{
    // Both actions are always listed, even where toggling would do nothing.
    return {toggleAction(), setFocusAction()};
}

void AccessibleGridCell::doAction(const QString &name)
{
    if (!isValid() || !m_view->isEnabled())
        return;
    if (name == toggleAction()) {
        // For a tick the user may change, toggle ticks it; for a read-only tick it does nothing;
        // for any other cell it flips the selection.
        if (isUserCheckable())
            toggleCheck();
        else if (isCheckBox())
            return; // a computed tick: nothing to toggle
        else
            toggleSelection();
    } else if (name == setFocusAction()) {
        // Focus is set before the current index because state reports a cell as focused only when
        // both hold.
        m_view->setFocus(Qt::OtherFocusReason);
        m_view->setCurrentIndex(m_index);
    }
}

QStringList AccessibleGridCell::keyBindingsForAction(const QString &name) const
{
    // Space is advertised only where toggle ticks a box.
    if (name == toggleAction() && isUserCheckable())
        return {QStringLiteral("Space")};
    return {};
}

void AccessibleGridCell::toggleCheck()
{
    // The delegate's own handling of Space, so the tick runs what a user's
    // tick runs.
    QStyleOptionViewItem option;
    option.initFrom(m_view);
    option.rect = m_view->visualRect(m_index);
    option.widget = m_view;
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    // The delegate's own key handling decides whether the model changes, just as for a real Space
    // press on the cell.
    m_view->itemDelegateForIndex(m_index)->editorEvent(&space, m_view->model(), option, m_index);
}

void AccessibleGridCell::toggleSelection()
{
    QItemSelectionModel *selection = m_view->selectionModel();
    // Nothing is toggled where the view allows no selection at all.
    if (!selection || m_view->selectionMode() == QAbstractItemView::NoSelection)
        return;
    QItemSelectionModel::SelectionFlags flags =
        isSelected() ? QItemSelectionModel::Deselect : QItemSelectionModel::Select;
    // When the view selects whole rows, the whole row is toggled.
    if (m_view->selectionBehavior() == QAbstractItemView::SelectRows)
        flags |= QItemSelectionModel::Rows;
    selection->select(m_index, flags);
}

QString AccessibleGridCell::editText() const
{
    if (!isValid())
        return {};
    const QVariant value = m_index.data(Qt::EditRole);
    if (!value.isValid())
        return {};
    // For example, 12345.5 in an English locale becomes "12,345.5" and then "12345.5".
    if (value.typeId() == QMetaType::Double) {
        // As the ratio editor shows it: the shortest text, no grouping.
        QString text =
            m_view->locale().toString(value.toDouble(), 'f', QLocale::FloatingPointShortest);
        return text.remove(m_view->locale().groupSeparator());
    }
    // Values of other types use QVariant's own conversion to text.
    return value.toString();
}

bool AccessibleGridCell::commit(const QString &text)
{
    // This refuses read-only cells and a disabled grid; returning false makes replaceText leave
    // the cursor where it was.
    if (!isEditable() || !m_view->isEnabled())
        return false;
    QVariant value = text;
    // Only ratio cells parse the text here; other cells get the raw string and leave conversion to
    // the delegate or the model.
    if (editorKindOf(m_index) == EditorKind::RatioSpin) {
        // The same reader as the editor and tessora-calc; empty clears the cell.
        const RatioReading ratio = parseRatio(text.toStdU16String());
        // Any parse problem other than empty text rejects the edit without touching the model.
        if (ratio.problem == RatioTextProblem::Empty)
            value = QVariant();
        else if (!ratio)
            return false;
        else
            value = *ratio.value;
    }
    // A CellDelegate commits the value as its editor would; with any other delegate the value goes
    // straight to the model's setData.
    if (auto *delegate = qobject_cast<CellDelegate *>(m_view->itemDelegateForIndex(m_index)))
        return delegate->commitValue(m_view->model(), m_index, value);
    return m_view->model()->setData(m_index, value);
}

void AccessibleGridCell::selection(int, int *startOffset, int *endOffset) const
{
    *startOffset = 0;
    *endOffset = 0;
}

QString AccessibleGridCell::text(int startOffset, int endOffset) const
{
    const QString all = editText();
    // Out-of-range requests give empty text, and an end past the text is cut off by mid; for
    // example, "1:2" with offsets 1 and 10 gives ":2".
    if (startOffset < 0 || endOffset < startOffset || startOffset > all.size())
        return {};
    return all.mid(startOffset, endOffset - startOffset);
}

QString AccessibleGridCell::attributes(int offset, int *startOffset, int *endOffset) const
{
    *startOffset = offset;
    *endOffset = offset;
    return {};
}

void AccessibleGridCell::deleteText(int startOffset, int endOffset)
{
    // Deleting is replacing the range with nothing, committed as a whole new value.
    replaceText(startOffset, endOffset, QString());
}

void AccessibleGridCell::insertText(int offset, const QString &text)
{
    // Inserting is replacing an empty range at the offset.
    replaceText(offset, offset, text);
}

void AccessibleGridCell::replaceText(int startOffset, int endOffset, const QString &text)
{
    const QString all = editText();
    // Offsets are clamped into the text, with the end no earlier than the start; for "1.5",
    // replacing (2, 1) with "0" becomes (2, 2) and commits "1.05".
    startOffset = std::clamp(startOffset, 0, int(all.size()));
    endOffset = std::clamp(endOffset, startOffset, int(all.size()));
    // The cursor moves past the inserted text only when the commit succeeds; a rejected edit
    // leaves both the value and the cursor as they were.
    if (commit(all.left(startOffset) + text + all.mid(endOffset)))
        m_cursor = startOffset + int(text.size());
}

} // namespace tessora
