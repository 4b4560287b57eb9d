/*
 * Gives the window undo and redo. A step is recorded whenever a delegate commits a value or
 * toggles a check, or a button in either scheme group becomes checked. Undo and redo first commit
 * any open editors, then let UndoHistory restore the assessment and return the control state,
 * which show() puts back with m_restoring set so the resulting signals record nothing.
 */
#include "undocontroller.h"

#include "assessment.h"
#include "buttonchoice.h"
#include "celldelegate.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QWidget>

namespace tessora {

// The first history state reads m_controls, which is declared before m_history and so is already
// set.
UndoController::UndoController(Assessment &assessment, Controls controls,
                               QList<CellDelegate *> delegates, QWidget *window)
    : QObject(window), m_assessment(assessment), m_controls(controls),
      m_history(assessment, controlState()), m_undo(new QAction(QStringLiteral("撤销"), window)),
      m_redo(new QAction(QStringLiteral("重做"), window))
{
    m_undo->setObjectName(QStringLiteral("undoAction"));
    m_undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    m_redo->setObjectName(QStringLiteral("redoAction"));
    m_redo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    for (QAction *action : {m_undo, m_redo}) {
        // WindowShortcut lets Ctrl+Z and Ctrl+Y work from any widget in the window, not only the
        // focused grid.
        action->setShortcutContext(Qt::WindowShortcut);
        window->addAction(action);
    }
    connect(m_undo, &QAction::triggered, this, &UndoController::undo);
    connect(m_redo, &QAction::triggered, this, &UndoController::redo);

    for (CellDelegate *delegate : delegates) {
        m_delegates.append(delegate);
        connect(delegate, &CellDelegate::valueCommitted, this, &UndoController::record);
        connect(delegate, &CellDelegate::checkToggled, this, &UndoController::record);
    }
    for (QButtonGroup *group : {m_controls.schemeMode, m_controls.levels})
        connect(group, &QButtonGroup::idToggled, this, [this](int, bool checked) {
            if (checked)
                record();
        });
    updateActions();
}

ControlState UndoController::controlState() const
{
    return {m_controls.schemeMode->checkedId(), m_controls.levels->checkedId(),
            m_controls.schemeNote->toStdString()};
}

void UndoController::record()
{
    // While show() sets the controls, their signals would otherwise record the restored state as a
    // new step.
    if (m_restoring)
        return;
    m_history.record(m_assessment, controlState());
    updateActions();
}

void UndoController::restart()
{
    m_history = UndoHistory(m_assessment, controlState());
    updateActions();
}

void UndoController::undo()
{
    if (!m_history.canUndo() || !settleEdits())
        return;
    // Settling may have committed an edit: that is undone first.
    show(m_history.undo(m_assessment));
    updateActions();
}

void UndoController::redo()
{
    // Settling can commit an edit and record a step, so redo is checked again before it runs.
    if (!m_history.canRedo() || !settleEdits() || !m_history.canRedo())
        return;
    show(m_history.redo(m_assessment));
    updateActions();
}

void UndoController::show(const ControlState &state)
{
    m_restoring = true;
    // The mode's own handler runs, to enable the controls of that mode.
    if (QAbstractButton *mode = m_controls.schemeMode->button(state.schemeMode))
        mode->setChecked(true);
    // The level's would apply it again: the level is only shown.
    showChoice(*m_controls.levels, state.level);
    *m_controls.schemeNote = QString::fromStdString(state.schemeNote);
    m_restoring = false;
}

bool UndoController::settleEdits()
{
    // The QPointer is null once its delegate is deleted, and that delegate is skipped.
    for (const QPointer<CellDelegate> &delegate : m_delegates)
        if (delegate && !delegate->commitAndCloseEditor())
            return false;
    return true;
}

void UndoController::updateActions()
{
    m_undo->setEnabled(m_history.canUndo());
    m_redo->setEnabled(m_history.canRedo());
}

} // namespace tessora
