#pragma once

#include <Qt>

namespace tessora {

// Roles through which the grid adapters tell the shared delegate and the
// views how a cell behaves; nothing downstream looks at column numbers.
enum ItemRole
{
    // EditorKind of a cell (data role).
    EditorKindRole = Qt::UserRole + 1,
    // On the horizontal header: true when equal neighbouring cells of the
    // column are shown merged into one.
    MergeEqualCellsRole,
    // On the horizontal header: the caption of the band the column sits in.
    BandCaptionRole,
    // The record index of a row in the underlying table; -1 on group rows.
    RecordIndexRole,
};

enum class EditorKind
{
    None,      // read-only
    Text,      // a line of text
    CheckBox,  // toggled by a click, no editor widget
    RatioSpin, // 0 to 100 with fast buttons, may be emptied
};

} // namespace tessora
