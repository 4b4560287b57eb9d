#pragma once

#include <QList>
#include <QObject>

class QAbstractItemView;
class QWidget;

namespace tessora {

// Keyboard use of the window. Tab and Shift+Tab move between the controls
// and leave a grid (arrow keys move inside it; Tab in an open editor still
// commits it); Shift+F10 opens a grid's context menu at its current cell; the
// focus is drawn from the start, not only after the first Tab.
class KeyboardNavigation : public QObject
{
    Q_OBJECT

public:
    KeyboardNavigation(QWidget *window, const QList<QAbstractItemView *> &grids);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static void openContextMenu(QAbstractItemView *grid);

    QWidget *m_window;
};

} // namespace tessora
