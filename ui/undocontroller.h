#pragma once

#include "undohistory.h"

#include <QList>
#include <QObject>
#include <QPointer>

class QAction;
class QButtonGroup;
class QWidget;

namespace tessora {

struct Assessment;
class CellDelegate;

// Undo and redo of the user's actions in the window. Every action is recorded
// as one step once it is done: a level, a tick or untick, a committed or
// cleared cell of any grid, a change of the scheme mode. Undo puts back every
// cell of the three tables bit for bit and the controls with them: the scheme
// mode, the chosen level (or none) and the note on how the selection was made.
class UndoController : public QObject
{
    Q_OBJECT

public:
    struct Controls
    {
        QButtonGroup *schemeMode;
        QButtonGroup *levels;
        QString *schemeNote; // the form's, which outlives this controller
    };

    // Follows the delegates' commits and the button groups' choices; connect
    // it after every handler that runs an operation, so each step holds the
    // whole of its action. Its actions are added to `window`.
    UndoController(Assessment &assessment, Controls controls, QList<CellDelegate *> delegates,
                   QWidget *window);

    QAction *undoAction() const { return m_undo; }
    QAction *redoAction() const { return m_redo; }

    // Makes what changed since the last record one step.
    void record();
    // Forgets every step: what is shown now is where undo stops (a new or
    // opened project).
    void restart();
    void undo();
    void redo();

private:
    ControlState controlState() const;
    void show(const ControlState &state);
    // Commits the grids' open edits first; false when one is refused.
    bool settleEdits();
    void updateActions();

    Assessment &m_assessment;
    Controls m_controls;
    QList<QPointer<CellDelegate>> m_delegates;
    UndoHistory m_history;
    QAction *m_undo;
    QAction *m_redo;
    bool m_restoring = false;
};

} // namespace tessora
