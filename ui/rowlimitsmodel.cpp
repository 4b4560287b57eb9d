/*
 * Presents the optimiser's per-row limits as a grid. The constructor reads names, current ratio
 * texts and slopes from the assessment once; after that only m_limits changes, through setRule and
 * setData. Each of these emits dataChanged and limitsChanged only when something actually changed.
 * The Locked and Excluded boxes share one rule per row, so ticking one replaces the other. The cap
 * is editable only while the row is Free.
 */
#include "rowlimitsmodel.h"

#include "assessment.h"
#include "displayformat.h"
#include "optimiserreport.h"

namespace tessora {

RowLimitsModel::RowLimitsModel(const Assessment &assessment, QObject *parent)
    : QAbstractTableModel(parent), m_slopes(linearView(assessment))
{
    // One entry per row: data indexes m_names and m_current by row number, so both lists must hold
    // kRowCount entries.
    for (int r = 0; r < kRowCount; ++r) {
        m_names << QString::fromStdString(rowName(assessment, r));
        const CellValue &ratio = assessment.selection.cell(r, SelectionTable::Ratio);
        // A null cell passes nullopt rather than being converted to a number.
        m_current << QString::fromStdString(enteredRatioText(
            ratio.isNull() ? std::nullopt
                           : std::optional<double>(ratio.toFloat(NullConversion::Lenient))));
    }
}

void RowLimitsModel::setRule(int row, RowRule rule)
{
    RowLimit &limit = m_limits.rows[static_cast<std::size_t>(row)];
    // Setting the rule a row already has changes nothing and emits nothing.
    if (limit.rule == rule)
        return;
    limit.rule = rule;
    // The range Locked to Cap covers both boxes and the cap, whose editable flag depends on the
    // rule.
    emit dataChanged(index(row, Locked), index(row, Cap));
    emit limitsChanged();
}

int RowLimitsModel::rowCount(const QModelIndex &parent) const
{
    // The model is a flat table: an index with a valid parent has no rows or columns beneath it.
    return parent.isValid() ? 0 : kRowCount;
}

int RowLimitsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant RowLimitsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const auto row = static_cast<std::size_t>(index.row());
    const RowLimit &limit = m_limits.rows[row];
    switch (index.column()) {
    case Name:
        return role == Qt::DisplayRole ? QVariant(m_names[index.row()]) : QVariant();
    case Current:
        return role == Qt::DisplayRole ? QVariant(m_current[index.row()]) : QVariant();
    case RatePerPercent:
        if (role == Qt::DisplayRole)
            return QString::fromStdString(formatFixed(m_slopes[row].ratePoints, 4));
        return role == Qt::TextAlignmentRole ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                             : QVariant();
    case CostPerPercent:
        if (role == Qt::DisplayRole)
            return QString::fromStdString(
                formatCell(CellValue::real(m_slopes[row].directCost), DisplayFormat::Currency));
        return role == Qt::TextAlignmentRole ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                             : QVariant();
    case Locked:
    case Excluded: {
        // Both box columns read the same rule field; a box is ticked when the rule matches its
        // column.
        const RowRule rule = index.column() == Locked ? RowRule::Locked : RowRule::Excluded;
        return role == Qt::CheckStateRole
                   ? QVariant(limit.rule == rule ? Qt::Checked : Qt::Unchecked)
                   : QVariant();
    }
    case Cap:
        if (role == Qt::DisplayRole)
            return QStringLiteral("%1%").arg(limit.cap);
        return role == Qt::EditRole ? QVariant(limit.cap) : QVariant();
    default:
        return {};
    }
}

QVariant RowLimitsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    // The vertical header shows the row number, counting from 0.
    if (orientation == Qt::Vertical)
        return section;
    static const char *const captions[] = {"分项", "当前比例", "每1%装配率", "每1%直接成本",
                                           "锁定", "排除",     "上限"};
    // A section outside the column range gives an invalid QVariant.
    return section >= 0 && section < ColumnCount ? QString::fromUtf8(captions[section])
                                                 : QVariant();
}

Qt::ItemFlags RowLimitsModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.column() == Locked || index.column() == Excluded)
        flags |= Qt::ItemIsUserCheckable;
    // A cap only matters to a row the search may move.
    if (index.column() == Cap &&
        m_limits.rows[static_cast<std::size_t>(index.row())].rule == RowRule::Free)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool RowLimitsModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid())
        return false;
    if ((index.column() == Locked || index.column() == Excluded) && role == Qt::CheckStateRole) {
        const RowRule rule = index.column() == Locked ? RowRule::Locked : RowRule::Excluded;
        // A ticked box sets its column's rule, replacing the other one; an unticked box sets the
        // row to Free.
        setRule(index.row(), value.value<Qt::CheckState>() == Qt::Checked ? rule : RowRule::Free);
        return true;
    }
    if (index.column() == Cap && role == Qt::EditRole && value.canConvert<int>()) {
        RowLimit &limit = m_limits.rows[static_cast<std::size_t>(index.row())];
        // A negative cap becomes 0, and one above definitions::kPercent becomes kPercent.
        const int cap = std::clamp(value.toInt(), 0, definitions::kPercent);
        if (cap != limit.cap) {
            limit.cap = cap;
            emit dataChanged(index, index);
            emit limitsChanged();
        }
        // An integer cap is accepted even when it equals the current one.
        return true;
    }
    // Any other column, role or value type is refused.
    return false;
}

} // namespace tessora
