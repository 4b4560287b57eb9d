#pragma once

#include "assessmentsnapshot.h"

#include <cstddef>
#include <string>
#include <vector>

namespace tessora {

// What the window's controls showed with the tables: the scheme mode, the
// chosen level (-1: none), and the note on how the selection was made.
struct ControlState
{
    int schemeMode = 0;
    int level = 0;
    std::string schemeNote;

    bool operator==(const ControlState &) const = default;
};

// The user's actions as steps that can be undone and redone. After each
// action the window records the tables and its controls; a step keeps the
// cells that changed, before and after, bit for bit. Undo and redo write
// every cell of the state they go to, so the tables end exactly as they were
// even if something wrote to them without recording.
class UndoHistory
{
public:
    static constexpr std::size_t kDefaultLimit = 1000;

    UndoHistory(const Assessment &assessment, ControlState controls,
                std::size_t limit = kDefaultLimit);

    // Makes the state since the last record one step, dropping what could be
    // redone. No step when neither a cell nor a control changed: false then.
    bool record(const Assessment &assessment, const ControlState &controls);

    bool canUndo() const { return m_position > 0; }
    bool canRedo() const { return m_position < m_steps.size(); }
    std::size_t undoCount() const { return m_position; }
    std::size_t redoCount() const { return m_steps.size() - m_position; }

    // Puts the state before the last step into the assessment and returns
    // the controls that went with it. Only when canUndo().
    const ControlState &undo(Assessment &assessment);
    // Puts the state after the next step back. Only when canRedo().
    const ControlState &redo(Assessment &assessment);

private:
    struct CellChange
    {
        AssessmentSnapshot::TableId table;
        std::size_t cell;
        CellValue before;
        CellValue after;
    };
    struct Step
    {
        std::vector<CellChange> cells;
        ControlState before;
        ControlState after;
    };

    AssessmentSnapshot m_current;
    ControlState m_controls;
    std::vector<Step> m_steps;
    std::size_t m_position = 0; // steps before it are done, from it on undone
    std::size_t m_limit;
};

} // namespace tessora
