#include "keyboardnavigation.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>

namespace tessora {

KeyboardNavigation::KeyboardNavigation(QWidget *window, const QList<QAbstractItemView *> &grids)
    : QObject(window), m_window(window)
{
    window->installEventFilter(this);
    for (QAbstractItemView *grid : grids) {
        // Tab would otherwise walk the cells and never leave the grid.
        grid->setTabKeyNavigation(false);
        grid->installEventFilter(this);
    }
}

bool KeyboardNavigation::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window) {
        // Showing a window clears the flag that makes styles draw the focus
        // (a mouse user may not want it); here it is wanted from the start.
        if (event->type() == QEvent::Show)
            m_window->setAttribute(Qt::WA_KeyboardFocusChange);
        return false;
    }
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier) {
            openContextMenu(static_cast<QAbstractItemView *>(watched));
            return true;
        }
    }
    return false;
}

void KeyboardNavigation::openContextMenu(QAbstractItemView *grid)
{
    // At the current cell, as the menu key does.
    const QModelIndex current = grid->currentIndex();
    const QRect cell = current.isValid() ? grid->visualRect(current) : QRect();
    const QPoint inViewport = cell.isValid() ? cell.center() : grid->viewport()->rect().center();
    const QPoint pos = grid->viewport()->mapTo(grid, inViewport);
    QContextMenuEvent menu(QContextMenuEvent::Keyboard, pos, grid->mapToGlobal(pos));
    QApplication::sendEvent(grid, &menu);
}

} // namespace tessora
