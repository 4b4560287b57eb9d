/*
 * Holds the optimiser's schemes as rows, each pairing a RatedScheme with the column texts
 * formatted once in setResult, so data only looks strings up. setResult rebuilds everything
 * between beginResetModel and endResetModel. The schemes come in result order, the first titled
 * 最低成本 and the rest numbered from 2. If the result has a withoutThinRows scheme, a row for it is
 * appended last.
 */
#include "schemesmodel.h"

#include "displayformat.h"
#include "optimiserreport.h"

namespace tessora {
namespace {

QString percent(double x)
{
    // Two decimals followed by a percent sign.
    return QString::fromStdString(formatFixed(x, 2)) + QLatin1Char('%');
}

QString money(double x)
{
    return QString::fromStdString(formatCell(CellValue::real(x), DisplayFormat::Currency));
}

} // namespace

SchemesModel::SchemesModel(QObject *parent) : QAbstractTableModel(parent) {}

void SchemesModel::setResult(const Assessment &assessment, const OptimiserResult &result)
{
    beginResetModel();
    m_rows.clear();
    const auto add = [&](const RatedScheme &scheme, const QString &title) {
        // Texts in column order. The margin is the rate minus the target: a rate of 52.5 against a
        // target of 50 shows as "2.50%".
        m_rows.push_back({scheme,
                          {title, percent(scheme.rate), percent(scheme.rate - result.target),
                           money(scheme.directCost), money(scheme.totalCost),
                           QString::fromStdString(usedRowsText(assessment, scheme.ratios)),
                           QString::fromStdString(changesText(assessment, scheme.ratios))}});
    };
    for (std::size_t k = 0; k < result.schemes.size(); ++k)
        add(result.schemes[k],
            k == 0 ? QStringLiteral("最低成本") : QStringLiteral("方案 %1").arg(k + 1));
    if (result.withoutThinRows)
        add(*result.withoutThinRows,
            QString::fromStdString(withoutThinRowsTitle(assessment, result)));
    endResetModel();
}

const RatedScheme *SchemesModel::scheme(int row) const
{
    // A row outside the list gives null rather than a dangling pointer.
    return row >= 0 && row < int(m_rows.size()) ? &m_rows[std::size_t(row)].scheme : nullptr;
}

int SchemesModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int SchemesModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant SchemesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_rows.size()))
        return {};
    const Row &row = m_rows[std::size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        // QStringList::value gives an empty string for a column past the end of the texts.
        return row.texts.value(index.column());
    case Qt::ToolTipRole:
        // Only the Used and Changes columns, whose texts can be long, get tooltips.
        return index.column() >= Used ? row.texts.value(index.column()) : QVariant();
    case Qt::TextAlignmentRole:
        // The columns from Rate through TotalCost hold numbers and are right-aligned.
        return index.column() >= Rate && index.column() <= TotalCost
                   ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                   : QVariant();
    default:
        return {};
    }
}

QVariant SchemesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only the horizontal header has captions.
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return {};
    static const char *const captions[] = {"方案",         "预制装配率", "余量", "直接成本增量",
                                           "合计成本增量", "选用",       "改动"};
    return section >= 0 && section < ColumnCount ? QString::fromUtf8(captions[section])
                                                 : QVariant();
}

} // namespace tessora
