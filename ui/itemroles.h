#pragma once

#include <QMetaType>
#include <QModelIndex>
#include <Qt>

#include <functional>
#include <string>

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
    // On a Number cell: the NumberRule that says which values it takes.
    NumberRuleRole,
};

enum class EditorKind
{
    None,      // read-only
    Text,      // a line of text
    CheckBox,  // toggled by a click, no editor widget
    RatioSpin, // 0 to 100 with fast buttons, may be emptied
    Number,    // a quantity of the building's own data; refused unless valid
};

// The EditorKind a cell's model gives it.
inline EditorKind editorKindOf(const QModelIndex &index)
{
    return static_cast<EditorKind>(index.data(EditorKindRole).toInt());
}

// Which values a Number cell takes: the reason a value is refused, in
// Chinese, or an empty text when it is taken.
struct NumberRule
{
    std::function<std::string(double)> problem;
};

} // namespace tessora

Q_DECLARE_METATYPE(tessora::NumberRule)
