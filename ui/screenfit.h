#pragma once

#include <QMargins>
#include <QObject>
#include <QRect>
#include <QSize>

class QWidget;

namespace tessora {

// Keeps a window of a designed size within the free area of its screen: the
// designed size where it fits (centred), else as much as fits, never off the
// screen. Applied when made and again when first shown, once the window
// system has told the size of the frame.
class ScreenFit : public QObject
{
    Q_OBJECT

public:
    ScreenFit(QWidget *window, QSize designed);

    // The client area for a window of `designed` client size and `frame`
    // margins on a screen whose free area is `available`.
    static QRect place(QSize designed, QMargins frame, QRect available);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void apply();

    QWidget *m_window;
    QSize m_designed;
    bool m_shown = false;
};

} // namespace tessora
