/*
 * Keeps a snapshot of the assessment as of the last record, and the controls that went with it.
 * Each record diffs the live tables against that snapshot, cell by cell, into one step. Undo and
 * redo patch the snapshot with a step's before or after values and then restore the whole snapshot
 * into the assessment. m_position divides done steps from undone ones.
 */
#include "undohistory.h"

#include <utility>

namespace tessora {

// A limit of 0 becomes 1, so the full-history check in record always leaves room for at least the
// new step.
UndoHistory::UndoHistory(const Assessment &assessment, ControlState controls, std::size_t limit)
    : m_current(assessment), m_controls(std::move(controls)), m_limit(limit > 0 ? limit : 1)
{
}

bool UndoHistory::record(const Assessment &assessment, const ControlState &controls)
{
    AssessmentSnapshot now(assessment);
    Step step;
    // Before and after are indexed together, which relies on the tables' fixed shape keeping both
    // snapshots the same length.
    for (int t = 0; t < AssessmentSnapshot::TableCount; ++t) {
        const auto table = AssessmentSnapshot::TableId(t);
        const std::vector<CellValue> &before = m_current.cells(table);
        const std::vector<CellValue> &after = now.cells(table);
        for (std::size_t i = 0; i < after.size(); ++i)
            if (!before[i].isIdenticalTo(after[i]))
                step.cells.push_back({table, i, before[i], after[i]});
    }
    if (step.cells.empty() && controls == m_controls)
        return false;
    step.before = m_controls;
    step.after = controls;
    // A new step discards every undone step from m_position on.
    m_steps.erase(m_steps.begin() + std::ptrdiff_t(m_position), m_steps.end());
    // When the history is full, the oldest step is dropped. With limit 1000 and 1000 steps, step 0
    // goes and the new step becomes step 999.
    if (m_steps.size() == m_limit)
        m_steps.erase(m_steps.begin());
    m_steps.push_back(std::move(step));
    m_position = m_steps.size();
    m_current = std::move(now);
    m_controls = controls;
    return true;
}

const ControlState &UndoHistory::undo(Assessment &assessment)
{
    // Pre-decrement: from position 3 this undoes step 2 and leaves position 2.
    const Step &step = m_steps[--m_position];
    for (const CellChange &change : step.cells)
        m_current.cells(change.table)[change.cell] = change.before;
    m_controls = step.before;
    m_current.restoreTo(assessment);
    return m_controls;
}

const ControlState &UndoHistory::redo(Assessment &assessment)
{
    const Step &step = m_steps[m_position++];
    for (const CellChange &change : step.cells)
        m_current.cells(change.table)[change.cell] = change.after;
    m_controls = step.after;
    m_current.restoreTo(assessment);
    return m_controls;
}

} // namespace tessora
