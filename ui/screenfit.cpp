/*
 * Sizes and centres a window within its screen's free area. apply runs once in the constructor and
 * again on the first Show, seen through an event filter on the window. By that first Show the
 * window system can report the frame margins.
 */
#include "screenfit.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace tessora {

ScreenFit::ScreenFit(QWidget *window, QSize designed)
    : QObject(window), m_window(window), m_designed(designed)
{
    apply();
    window->installEventFilter(this);
}

QRect ScreenFit::place(QSize designed, QMargins frame, QRect available)
{
    const QSize frameSize(frame.left() + frame.right(), frame.top() + frame.bottom());
    // For example, designed 1200x800 on a free area of 1280x720 with frame margins of 1, 30, 1 and
    // 1 (left, top, right, bottom): the frame is 2x31, the client becomes 1200x689, the outer size
    // 1202x720, and the corner lands at (39, 0). The client then sits at (40, 30). expandedTo
    // keeps at least 1x1.
    const QSize client = designed.boundedTo(available.size() - frameSize).expandedTo(QSize(1, 1));
    const QSize outer = client + frameSize;
    const QPoint corner = available.topLeft() + QPoint((available.width() - outer.width()) / 2,
                                                       (available.height() - outer.height()) / 2);
    return QRect(corner + QPoint(frame.left(), frame.top()), client);
}

void ScreenFit::apply()
{
    const QScreen *screen = m_window->screen();
    // Without a screen there is nothing to fit to.
    if (!screen)
        return;
    const QWindow *handle = m_window->windowHandle();
    // Before a native window exists the frame counts as zero.
    const QMargins frame = handle ? handle->frameMargins() : QMargins();
    const QRect client = place(m_designed, frame, screen->availableGeometry());
    m_window->resize(client.size());
    // move() places the frame.
    m_window->move(client.topLeft() - QPoint(frame.left(), frame.top()));
}

bool ScreenFit::eventFilter(QObject *watched, QEvent *event)
{
    // Only the first Show re-applies; later shows keep the window's size and place.
    if (watched == m_window && event->type() == QEvent::Show && !m_shown) {
        m_shown = true;
        apply();
    }
    // Returning false lets the window still receive the Show event.
    return false;
}

} // namespace tessora
