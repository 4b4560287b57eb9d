#include "entrytableview.h"

#include "celldelegate.h"
#include "itemroles.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimerEvent>

namespace tessora {

EntryTableView::EntryTableView(QWidget *parent) : MergedCellsTableView(parent) {}

void EntryTableView::setCellDelegate(CellDelegate *delegate)
{
    if (m_delegate)
        disconnect(m_delegate, nullptr, this, nullptr);
    m_delegate = delegate;
    setItemDelegate(delegate);
    if (delegate)
        connect(delegate, &CellDelegate::committedWithEnter, this, &EntryTableView::moveBelow);
}

bool EntryTableView::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    // Qt waits for a possible double click after a click on the current cell
    // and drops the keys typed meanwhile; the wait is kept here instead, and a
    // key ends it by starting the edit with that key.
    if (trigger == SelectedClicked && (editTriggers() & SelectedClicked) && index.isValid() &&
        (index.flags() & Qt::ItemIsEditable) && !indexWidget(index) &&
        selectionModel()->isSelected(index)) {
        m_clickEditIndex = index;
        m_clickEdit.start(QApplication::doubleClickInterval(), this);
        return true;
    }
    if (trigger != SelectedClicked)
        m_clickEdit.stop();
    return MergedCellsTableView::edit(index, trigger, event);
}

void EntryTableView::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_clickEdit.timerId()) {
        MergedCellsTableView::timerEvent(event);
        return;
    }
    m_clickEdit.stop();
    // Only if the user has not moved on meanwhile.
    if (m_clickEditIndex.isValid() && m_clickEditIndex == currentIndex())
        MergedCellsTableView::edit(m_clickEditIndex, AllEditTriggers, nullptr);
}

void EntryTableView::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) &&
        event->modifiers() == Qt::NoModifier && state() != EditingState && m_delegate) {
        QModelIndexList cells = selectionModel()->selectedIndexes();
        if (cells.isEmpty())
            cells.append(currentIndex());
        if (m_delegate->clearCells(model(), cells)) {
            m_clickEdit.stop();
            event->accept();
            return;
        }
    }
    MergedCellsTableView::keyPressEvent(event);
}

void EntryTableView::mousePressEvent(QMouseEvent *event)
{
    // Another cell is not taken while the open edit holds a refused text: the
    // click would close the editor and lose what was typed.
    if (m_delegate && m_delegate->holdsRefusedEdit()) {
        m_delegate->showRefusal();
        event->accept();
        return;
    }
    MergedCellsTableView::mousePressEvent(event);
}

void EntryTableView::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Whatever asks to close it, a refused text stays, except on Escape.
    if (hint != QAbstractItemDelegate::RevertModelCache && m_delegate &&
        m_delegate->holdsRefusedEdit()) {
        m_delegate->showRefusal();
        return;
    }
    MergedCellsTableView::closeEditor(editor, hint);
}

void EntryTableView::moveBelow(const QModelIndex &index)
{
    const QModelIndex below = model()->index(index.row() + 1, index.column(), index.parent());
    if (below.isValid() && !isRowHidden(below.row()))
        setCurrentIndex(below);
}

bool EntryTableView::isTabStop(const QModelIndex &index) const
{
    return (index.flags() & Qt::ItemIsEditable) && !isColumnHidden(index.column()) &&
           !isRowHidden(index.row()) &&
           !model()->headerData(index.column(), Qt::Horizontal, MergeEqualCellsRole).toBool();
}

QModelIndex EntryTableView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    if ((action != MoveNext && action != MovePrevious) || !model())
        return MergedCellsTableView::moveCursor(action, modifiers);
    // Tab and Backtab walk the cells row by row, wrapping round, to the next
    // one that can be typed into.
    const int rows = model()->rowCount(rootIndex());
    const int columns = model()->columnCount(rootIndex());
    const int cells = rows * columns;
    if (cells == 0)
        return {};
    const QModelIndex current = currentIndex();
    const int from = current.isValid() ? current.row() * columns + current.column()
                                       : (action == MoveNext ? -1 : cells);
    const int step = action == MoveNext ? 1 : -1;
    for (int k = 1; k <= cells; ++k) {
        const int at = ((from + step * k) % cells + cells) % cells;
        const QModelIndex candidate = model()->index(at / columns, at % columns, rootIndex());
        if (isTabStop(candidate))
            return candidate;
    }
    return current;
}

} // namespace tessora
