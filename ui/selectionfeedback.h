#pragma once

#include <QObject>
#include <QPersistentModelIndex>

class QAbstractItemView;
class QButtonGroup;

namespace tessora {

struct Assessment;
class CellDelegate;

// What the window tells the user after a hand edit of the selection, once the
// edit's operation has run: a recommended level whose ratios are no longer
// the selection's is shown as no longer chosen (so a click on it applies it
// again), and a tick that cannot stick because the row's ratio is 0 or empty
// opens that ratio for typing, with a hint.
class SelectionFeedback : public QObject
{
    Q_OBJECT

public:
    // Follows the delegate's signals; connect it after the handlers that run
    // the operations, so it sees their results.
    SelectionFeedback(Assessment &assessment, QAbstractItemView *view, CellDelegate *delegate,
                      QButtonGroup *levels, QObject *parent = nullptr);

    static QString tickHint();

private:
    void handEdited();
    void toggled(const QModelIndex &index, bool checked);
    void openWithHint(const QPersistentModelIndex &ratio);

    Assessment &m_assessment;
    QAbstractItemView *m_view;
    QButtonGroup *m_levels;
};

} // namespace tessora
