#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

namespace tessora {

class CellDelegate;

// Commits the grids' open edits when the window is asked to close, as leaving
// the cell would. A text that cannot be committed keeps the window open, with
// its editor and the reason, rather than going unnoticed.
class CloseCommitter : public QObject
{
    Q_OBJECT

public:
    CloseCommitter(QWidget *window, QList<CellDelegate *> delegates);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<QPointer<CellDelegate>> m_delegates;
};

} // namespace tessora
