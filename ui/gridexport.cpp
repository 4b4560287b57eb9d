/*
 * Turns what an item view shows into tab-separated text and an HTML table. exportGrid reads the
 * tree or table header and keeps the shown columns in visual order. It flattens the model into
 * group rows and their records, and can narrow both rows and columns to the selection.
 * gridMimeData wraps both forms for the clipboard. Check boxes export as 是 or 否, and each group
 * row becomes one caption spanning all columns.
 */
#include "gridexport.h"

#include "itemroles.h"

#include <QHeaderView>
#include <QMimeData>
#include <QTableView>
#include <QTreeView>

namespace tessora {
namespace {

// Only tree and table views give a header; for any other view exportGrid returns an empty export.
const QHeaderView *columnHeader(const QAbstractItemView &view)
{
    if (const auto *tree = qobject_cast<const QTreeView *>(&view))
        return tree->header();
    if (const auto *table = qobject_cast<const QTableView *>(&view))
        return table->horizontalHeader();
    return nullptr;
}

bool columnShown(const QAbstractItemView &view, int column)
{
    if (const auto *tree = qobject_cast<const QTreeView *>(&view))
        return !tree->isColumnHidden(column);
    if (const auto *table = qobject_cast<const QTableView *>(&view))
        return !table->isColumnHidden(column);
    return true;
}

QString cellText(const QModelIndex &index)
{
    // Any cell with a check state exports 是 when checked and 否 otherwise, in place of its display
    // text.
    const QVariant check = index.data(Qt::CheckStateRole);
    if (check.isValid())
        return check.value<Qt::CheckState>() == Qt::Checked ? QStringLiteral("是")
                                                            : QStringLiteral("否");
    return index.data(Qt::DisplayRole).toString();
}

// The rows in display order: group rows followed by their records.
QList<QModelIndex> rowsOf(const QAbstractItemModel &model)
{
    QList<QModelIndex> rows;
    // Only two levels are walked: top rows and their direct children. Expansion is not consulted,
    // so collapsed records are included.
    for (int r = 0; r < model.rowCount(); ++r) {
        const QModelIndex top = model.index(r, 0);
        rows << top;
        for (int c = 0; c < model.rowCount(top); ++c)
            rows << model.index(c, 0, top);
    }
    return rows;
}

} // namespace

GridExport exportGrid(const QAbstractItemView &view, bool selectionOnly)
{
    GridExport out;
    const QAbstractItemModel *model = view.model();
    const QHeaderView *header = columnHeader(view);
    if (!model || !header)
        return out;

    QList<int> columns; // logical, in visual order
    // Walking visual positions keeps the order the user dragged columns into. For example, if
    // logical column 2 was moved first, visual 0 maps to 2.
    for (int v = 0; v < header->count(); ++v) {
        const int logical = header->logicalIndex(v);
        if (columnShown(view, logical))
            columns << logical;
    }
    QList<QModelIndex> rows = rowsOf(*model);

    // A row is kept when any of its cells, or any of its records' cells, is selected. Columns are
    // kept over the visual span the selected cells cover.
    if (selectionOnly && view.selectionModel()) {
        const QModelIndexList selected = view.selectionModel()->selectedIndexes();
        const auto isSelectedRow = [&](const QModelIndex &row) {
            for (const QModelIndex &s : selected)
                if (s.row() == row.row() && s.parent() == row.parent())
                    return true;
            return false;
        };
        // A group row stays with the first of its records that is kept.
        const auto keep = [&](const QModelIndex &row) {
            if (isSelectedRow(row))
                return true;
            for (int c = 0; c < model->rowCount(row); ++c)
                if (isSelectedRow(model->index(c, 0, row)))
                    return true;
            return false;
        };
        rows.removeIf([&](const QModelIndex &row) { return !keep(row); });
        // Selected cells in visual columns 1 and 3 give first 1 and last 3, so column 2 is kept
        // too. Its unselected cells export empty.
        int first = INT_MAX;
        int last = -1;
        for (const QModelIndex &s : selected) {
            const int v = header->visualIndex(s.column());
            first = std::min(first, v);
            last = std::max(last, v);
        }
        columns.removeIf([&](int logical) {
            const int v = header->visualIndex(logical);
            return v < first || v > last;
        });
    }
    // Unselected cells inside the kept rectangle still take their place as empty text, so the
    // columns stay aligned.
    const auto included = [&](const QModelIndex &index) {
        return !selectionOnly || !view.selectionModel() || view.selectionModel()->isSelected(index);
    };

    QString html = QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">\n");
    // No caption rows are written when the header is hidden or no column remains.
    if (!header->isHidden() && !columns.isEmpty()) {
        // The band row, where the columns have bands: runs of equal captions.
        QStringList bands;
        bool anyBand = false;
        for (const int c : columns) {
            bands << model->headerData(c, Qt::Horizontal, BandCaptionRole).toString();
            anyBand = anyBand || !bands.last().isEmpty();
        }
        if (anyBand) {
            html += QStringLiteral("<tr>");
            // Adjacent equal band captions merge into one cell. For example, bands A, A, B and
            // empty give colspans 2, 1 and 1. Equal captions that are not adjacent stay separate.
            for (int i = 0; i < bands.size();) {
                int span = 1;
                while (i + span < bands.size() && bands[i + span] == bands[i])
                    ++span;
                html += QStringLiteral("<th colspan=\"%1\">%2</th>")
                            .arg(span)
                            .arg(bands[i].toHtmlEscaped());
                i += span;
            }
            html += QStringLiteral("</tr>\n");
        }
        html += QStringLiteral("<tr>");
        for (const int c : columns)
            html += QStringLiteral("<th>%1</th>")
                        .arg(model->headerData(c, Qt::Horizontal).toString().toHtmlEscaped());
        html += QStringLiteral("</tr>\n");
    }

    QStringList lines;
    for (const QModelIndex &row : rows) {
        // A row with children counts as a group. In the text it is its caption alone; in the HTML
        // it is one bold cell spanning every exported column.
        const bool group = model->hasChildren(row);
        if (group) {
            const QString caption = row.data().toString();
            lines << caption;
            html += QStringLiteral("<tr><td colspan=\"%1\"><b>%2</b></td></tr>\n")
                        .arg(columns.size())
                        .arg(caption.toHtmlEscaped());
            continue;
        }
        QStringList cells;
        html += QStringLiteral("<tr>");
        for (const int c : columns) {
            const QModelIndex index = row.siblingAtColumn(c);
            const QString text = included(index) ? cellText(index) : QString();
            cells << text;
            const auto align = index.data(Qt::TextAlignmentRole).value<Qt::Alignment>();
            html += (align & Qt::AlignRight) ? QStringLiteral("<td align=\"right\">")
                                             : QStringLiteral("<td>");
            html += text.toHtmlEscaped() + QStringLiteral("</td>");
        }
        html += QStringLiteral("</tr>\n");
        lines << cells.join(QLatin1Char('\t'));
    }
    html += QStringLiteral("</table>\n");
    // The text ends with a newline after the last row.
    out.text = lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
    out.html = html;
    return out;
}

QMimeData *gridMimeData(const QAbstractItemView &view, bool selectionOnly)
{
    // An empty selection gives null rather than empty data. Otherwise the caller owns the returned
    // object.
    if (selectionOnly && (!view.selectionModel() || !view.selectionModel()->hasSelection()))
        return nullptr;
    const GridExport grid = exportGrid(view, selectionOnly);
    auto *data = new QMimeData;
    data->setText(grid.text);
    data->setHtml(QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body>") + grid.html +
                  QStringLiteral("</body></html>"));
    return data;
}

} // namespace tessora
