/*
 * Answers a table cell's Qt item roles, decides its item flags from its editor kind, and writes
 * edited values back, for grid adapters that pass the cell's CellPresentation. cellData reads the
 * value and its item's info once, then picks by role: text through displayText, edit values
 * through toVariant, check state and spoken text only for Boolean items, and the rest from the
 * presentation. writeCell accepts only the role that matches the editor kind that cellFlags made
 * the cell accept.
 */
#include "cellroles.h"

#include "cellvariant.h"

namespace tessora {

QVariant cellData(const Table &table, int row, int item, int role, const CellPresentation &how)
{
    const CellValue &value = table.cell(row, item);
    const ItemInfo &info = table.itemInfo(item);
    switch (role) {
    case Qt::DisplayRole:
        return displayText(value, info.format, how.locale);
    case Qt::EditRole:
        return toVariant(value);
    case Qt::CheckStateRole:
        if (info.kind != ItemKind::Boolean)
            return {};
        // A null Boolean shows as partially checked; writeCell stores any state other than Checked
        // as false.
        if (value.isNull())
            return Qt::PartiallyChecked;
        return value.booleanValue() ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(how.alignment);
    case EditorKindRole:
        return static_cast<int>(how.editor);
    case RecordIndexRole:
        return row;
    case Qt::AccessibleTextRole:
        // A tick box shows no text; a screen reader says what a copy says.
        if (info.kind != ItemKind::Boolean)
            return {};
        // Null counts as unchecked here, so a null and a false cell read the same.
        return !value.isNull() && value.booleanValue() ? QStringLiteral("是")
                                                       : QStringLiteral("否");
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole: {
        // A missing source and an empty function both give no tip.
        if (!how.tips || !*how.tips)
            return {};
        const std::string tip = (*how.tips)(row, item);
        // An empty explanation becomes an invalid QVariant, so no tip appears at all.
        return tip.empty() ? QVariant() : QVariant(QString::fromStdString(tip));
    }
    default:
        return {};
    }
}

Qt::ItemFlags cellFlags(EditorKind editor)
{
    // Every cell stays enabled and selectable, even with EditorKind::None.
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    switch (editor) {
    case EditorKind::None:
        break;
    case EditorKind::CheckBox:
        f |= Qt::ItemIsUserCheckable;
        break;
    case EditorKind::Text:
    case EditorKind::RatioSpin:
    case EditorKind::Number:
        f |= Qt::ItemIsEditable;
        break;
    }
    return f;
}

bool writeCell(Table &table, int row, int item, const QVariant &value, int role, EditorKind editor)
{
    if (role == Qt::CheckStateRole && editor == EditorKind::CheckBox) {
        const bool checked = value.value<Qt::CheckState>() == Qt::Checked;
        table.setCell(row, item, CellValue::boolean(checked));
        return true;
    }
    if (role == Qt::EditRole && (editor == EditorKind::Text || editor == EditorKind::RatioSpin ||
                                 editor == EditorKind::Number)) {
        table.setCell(row, item, fromVariant(value));
        return true;
    }
    return false;
}

Qt::Alignment defaultAlignment(const Table &table, int item)
{
    // Only Float items align right; any other kind aligns left.
    const bool number = table.itemKind(item) == ItemKind::Float;
    return (number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

} // namespace tessora
