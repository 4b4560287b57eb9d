/*
 * Filters the window's events as its child, and on each Close asks every delegate still alive to
 * commit its open edit, vetoing the close at the first refusal.
 */
#include "closecommitter.h"

#include "celldelegate.h"

#include <QEvent>
#include <QWidget>

namespace tessora {

CloseCommitter::CloseCommitter(QWidget *window, QList<CellDelegate *> delegates) : QObject(window)
{
    for (CellDelegate *delegate : delegates)
        m_delegates.append(delegate);
    window->installEventFilter(this);
}

bool CloseCommitter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Close) {
        // QPointer skips delegates already destroyed.
        for (const QPointer<CellDelegate> &delegate : m_delegates) {
            if (delegate && !delegate->commitAndCloseEditor()) {
                event->ignore();
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tessora
