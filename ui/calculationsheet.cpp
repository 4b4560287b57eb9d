/*
 * Builds the calculation sheet as one HTML document from the assessment's statistics and results
 * tables and the project details, then lays it out with QTextDocument and paints it onto a paged
 * device. html() joins the blocks in a fixed order: title, details, scheme, data differences, the
 * statistics table with its band row and category groups, results, an optional chart, formulas and
 * signatures. print() lays the document out at 96 units an inch and scales it to the device,
 * choosing between one shrunk page and numbered pages; writePdf() drives print() with a
 * QPdfWriter. The sheet keeps the assessment by reference, so the assessment must outlive it.
 */
#include "calculationsheet.h"

#include "assessment.h"
#include "categorygroups.h"
#include "filenames.h"
#include "formulatips.h"
#include "statisticsbands.h"
#include "targetstatus.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QDate>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>

#include <algorithm>

namespace tessora {
namespace {

using S = StatisticsTable;
using R = ResultsTable;

QString fromUtf8(const std::string &s)
{
    // The length is passed explicitly, so the whole std::string is converted, not just the part
    // before a first zero byte.
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

QString escaped(const std::string &s)
{
    // Escaping keeps characters such as < or & in user text from being read as markup.
    return fromUtf8(s).toHtmlEscaped();
}

QString orDash(const std::string &s)
{
    // An empty field prints as a dash, not as a blank that could pass for a missing cell.
    return s.empty() ? QStringLiteral("—") : escaped(s);
}

// A cell as the sheet prints it: ratios as entered ("12.5%"), ticks as ✓.
QString cellText(const Table &table, int row, int item)
{
    // A null cell prints empty, and a false tick prints empty too.
    const CellValue &value = table.cell(row, item);
    if (value.isNull())
        return {};
    if (value.kind() == CellValue::Kind::Boolean)
        return value.booleanValue() ? QStringLiteral("✓") : QString();
    if (table.itemInfo(item).format == DisplayFormat::Percent0)
        return fromUtf8(formatShortest(value.toFloat(NullConversion::Strict))) + '%';
    return fromUtf8(formatCell(value, table.itemInfo(item).format)).toHtmlEscaped();
}

// The statistics items in print order: every item but the hidden category.
std::vector<int> printedItems()
{
    // The category is left out because statisticsBlock prints it once, in each group's heading
    // row.
    std::vector<int> items;
    for (int item = 0; item < S::ItemCount; ++item)
        if (item != S::Category)
            items.push_back(item);
    return items;
}

// The layout unit: at 96 an inch, the stylesheet's 1px borders and padding keep their on-screen
// proportions whatever the printer's resolution.
constexpr int kUnitsPerInch = 96;
constexpr qreal kSmallestFit = 0.8; // below this a sheet gets more pages

} // namespace

// Only the assessment is held by reference; the details and scheme are copies.
CalculationSheet::CalculationSheet(const Assessment &assessment, const ProjectDetails &details,
                                   QString scheme)
    : m_assessment(assessment), m_details(details), m_scheme(std::move(scheme))
{
}

QString CalculationSheet::detailsBlock() const
{
    const ProjectDetails &d = m_details;
    // The floor area is optional; when present it prints with two decimals and the m² unit.
    const QString area =
        d.floorArea ? fromUtf8(formatFixed(*d.floorArea, 2)) + " m²" : QStringLiteral("—");
    return QStringLiteral(
               "<table class=\"details\" width=\"100%\">"
               "<tr><td>项目名称：%1</td><td>单体编号：%2</td><td>结构类型：%3</td></tr>"
               "<tr><td>建设单位：%4</td><td>设计单位：%5</td><td>地上建筑面积：%6</td></tr>"
               "</table>")
        .arg(orDash(d.name), orDash(d.building), orDash(d.structureType), orDash(d.client),
             orDash(d.designer), area);
}

QString CalculationSheet::dataBlock() const
{
    const StatisticsTable &st = m_assessment.statistics;
    QString rows;
    // Only PartTotal, Coefficient and PriceDifference are compared with the built-in data; each
    // row and item that differs becomes one line of the table.
    for (int r = 0; r < st.rowCount(); ++r) {
        for (const int item : {S::PartTotal, S::Coefficient, S::PriceDifference}) {
            if (!differsFromBuiltIn(st, r, item))
                continue;
            // The first arg fills %1 with the row, 1-based; the four-string arg then fills the
            // lowest remaining placeholders, %2 to %5.
            rows += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td><td align=\"right\">%4"
                                   "</td><td align=\"right\">%5</td></tr>")
                        .arg(r + 1)
                        .arg(cellText(st, r, S::Name), QString::fromUtf8(st.itemInfo(item).caption),
                             fromUtf8(formatShortest(builtInValue(r, item))),
                             fromUtf8(formatShortest(
                                 st.cell(r, item).toFloat(NullConversion::Lenient))));
        }
    }
    // When nothing differs, a single line says the built-in data is used and no table is printed.
    if (rows.isEmpty())
        return QStringLiteral("<p>计算数据：内置数据</p>");
    return QStringLiteral("<p>计算数据：项目数据（与内置数据不同之处如下）</p>"
                          "<table class=\"grid\"><tr><th>行</th><th>技术配置项</th><th>项目</th>"
                          "<th>内置数据</th><th>项目数据</th></tr>%1</table>")
        .arg(rows);
}

QString CalculationSheet::statisticsBlock() const
{
    const StatisticsTable &st = m_assessment.statistics;
    const std::vector<int> items = printedItems();
    QString html = QStringLiteral("<table class=\"grid\" width=\"100%\"><tr>");
    // The bands over their columns.
    for (std::size_t i = 0; i < items.size();) {
        const char *band = statisticsBandCaption(items[i]);
        std::size_t span = 1;
        // Captions are compared as text through string_view; comparing the const char pointers
        // would compare addresses.
        while (i + span < items.size() &&
               std::string_view(statisticsBandCaption(items[i + span])) == band)
            ++span;
        html += QStringLiteral("<th colspan=\"%1\">%2</th>").arg(span).arg(QString::fromUtf8(band));
        i += span;
    }
    html += QStringLiteral("</tr><tr>");
    for (const int item : items)
        html += QStringLiteral("<th>%1</th>").arg(QString::fromUtf8(st.itemInfo(item).caption));
    html += QStringLiteral("</tr>");
    // Each category group gets a heading row spanning every printed column, followed by its own
    // rows in group order.
    for (const CategoryGroup &group : groupByCategory(st)) {
        html += QStringLiteral("<tr><td class=\"group\" colspan=\"%1\">%2 : %3</td></tr>")
                    .arg(items.size())
                    .arg(QString::fromUtf8(st.itemInfo(S::Category).caption),
                         QString::fromStdU16String(group.category).toHtmlEscaped());
        for (const int r : group.rows) {
            html += QStringLiteral("<tr>");
            for (const int item : items) {
                // Every item that is not a string is right-aligned like a number.
                const bool number = st.itemKind(item) != ItemKind::String;
                html += QStringLiteral("<td align=\"%1\">%2</td>")
                            .arg(number ? QStringLiteral("right") : QStringLiteral("left"),
                                 cellText(st, r, item));
            }
            html += QStringLiteral("</tr>");
        }
    }
    return html + QStringLiteral("</table>");
}

QString CalculationSheet::resultsBlock() const
{
    const ResultsTable &res = m_assessment.results;
    QString rows;
    for (int r = 0; r < res.rowCount(); ++r) {
        // Rows before R::Totals are category rows showing score and weight; the rows from Totals
        // on leave those four columns blank.
        const bool category = r < R::Totals;
        rows += QStringLiteral("<tr><td align=\"right\">%1</td><td align=\"right\">%2</td>"
                               "<td align=\"right\">%3</td><td align=\"right\">%4</td>"
                               "<td align=\"right\">%5</td><td align=\"right\">%6</td>"
                               "<td>%7</td><td align=\"right\">%8</td></tr>")
                    .arg(category ? cellText(res, r, R::ScoreLabel) : QString(),
                         category ? cellText(res, r, R::Score) : QString(),
                         category ? cellText(res, r, R::WeightLabel) : QString(),
                         category ? cellText(res, r, R::Weight) : QString(),
                         cellText(res, r, R::WeightedLabel), cellText(res, r, R::Weighted),
                         cellText(res, r, R::CostLabel), cellText(res, r, R::Cost));
    }
    // The rate is the Weighted cell of the Totals row; when it is null a dash is shown in its
    // place.
    const CellValue &rate = res.cell(R::Totals, R::Weighted);
    const QString rateText =
        rate.isNull() ? QStringLiteral("—") : cellText(res, R::Totals, R::Weighted);
    // targetSheetLine compares the project's target rate with this rate; its text is escaped
    // before it is inserted.
    const QString target = fromUtf8(targetSheetLine(m_details.targetRate, rate));
    return QStringLiteral("<h2>计算成果</h2>"
                          "<p>预制装配率：<span class=\"rate\">%1</span>　　%2</p>"
                          "<table class=\"grid\">%3</table>"
                          "<p class=\"note\">%4</p>")
        .arg(rateText, target.toHtmlEscaped(), rows, QString::fromUtf8(kCostUnit));
}

QString CalculationSheet::formulasBlock() const
{
    QString html = QStringLiteral("<h2>计算公式</h2><p class=\"formulas\">");
    const std::vector<std::string> lines = formulaSummary();
    for (std::size_t i = 0; i < lines.size(); ++i)
        html += (i ? QStringLiteral("<br>") : QString()) + escaped(lines[i]);
    return html + QStringLiteral("</p>");
}

QString CalculationSheet::signatureBlock() const
{
    // An empty name leaves a blank line to sign by hand; the date field is treated the same way.
    const auto line = [](const char *role, const std::string &name) {
        return QStringLiteral("<td>%1：%2</td>")
            .arg(QString::fromUtf8(role),
                 name.empty() ? QStringLiteral("＿＿＿＿＿＿") : escaped(name));
    };
    return QStringLiteral("<table class=\"signatures\" width=\"100%\"><tr>") +
           line("计算", m_details.calculator) + line("校对", m_details.checker) +
           line("审核", m_details.reviewer) + line("日期", m_details.date) +
           QStringLiteral("</tr></table>");
}

QString CalculationSheet::html() const
{
    // An inline stylesheet, so the document carries its own look to every device it is printed on.
    QString html = QStringLiteral(
        "<html><head><meta charset=\"utf-8\"><style>"
        "body { font-size: 8pt; } h1 { font-size: 15pt; text-align: center; margin: 0; }"
        "h2 { font-size: 10pt; margin-top: 6px; margin-bottom: 2px; }"
        "table.grid { border-collapse: collapse; } table.grid td, table.grid th { "
        "border: 1px solid #808080; padding: 1px 3px; } th { background-color: #e8e8e8; }"
        "td.group { background-color: #f2f2f2; font-weight: bold; }"
        ".rate { font-size: 18pt; font-weight: bold; } .note { color: #404040; }"
        "table.signatures td { padding-top: 10px; }"
        "</style></head><body>");
    html += QStringLiteral("<h1>%1</h1>").arg(QString::fromUtf8(kTitle));
    html += detailsBlock();
    html += QStringLiteral("<p>方案：%1</p>").arg(m_scheme.toHtmlEscaped());
    html += dataBlock();
    html += QStringLiteral("<h2>%1 / %2</h2>")
                .arg(QString::fromUtf8(StatisticsTable::kRateTitle),
                     QString::fromUtf8(StatisticsTable::kCostTitle));
    html += statisticsBlock();
    html += resultsBlock();
    // The chart is optional. It is embedded as base64 PNG data and given a width of two thirds of
    // its pixels; a 720-pixel chart is laid out 480 units wide, so its pixels are denser than the
    // layout's.
    if (!m_chart.isNull()) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        m_chart.save(&buffer, "PNG");
        html += QStringLiteral("<p><img src=\"data:image/png;base64,%1\" width=\"%2\"></p>")
                    .arg(QString::fromLatin1(png.toBase64()))
                    .arg(m_chart.width() * 2 / 3);
    }
    html += formulasBlock();
    html += signatureBlock();
    return html + QStringLiteral("</body></html>");
}

QPageLayout CalculationSheet::pageLayout()
{
    // Point margins of 10 on every side of landscape A4.
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10),
                       QPageLayout::Point);
}

int CalculationSheet::print(QPagedPaintDevice &device) const
{
    // Lay the sheet out at 96 units an inch, as on a screen (so borders and
    // padding keep their look), then scale to the printer's resolution.
    QImage layoutDevice(1, 1, QImage::Format_RGB32);
    // 96 / 0.0254 ≈ 3779.5, rounded to 3780 dots a metre, so the layout device reports 96 dots an
    // inch.
    layoutDevice.setDotsPerMeterX(qRound(kUnitsPerInch / 0.0254));
    layoutDevice.setDotsPerMeterY(qRound(kUnitsPerInch / 0.0254));
    QTextDocument document;
    document.documentLayout()->setPaintDevice(&layoutDevice);
    document.setHtml(html());
    const QRectF paper = device.pageLayout().paintRect(QPageLayout::Inch);
    // For the PDF layout, landscape A4 less 10 pt margins is about 11.42 × 7.99 inches, giving an
    // area of about 1096 × 767 units.
    const QSizeF area(paper.width() * kUnitsPerInch, paper.height() * kUnitsPerInch);
    document.setTextWidth(area.width());
    // One page when a little shrinking makes it fit; else pages with numbers.
    qreal fit = std::min(
        {1.0, area.width() / document.idealWidth(), area.height() / document.size().height()});
    const bool onePage = fit >= kSmallestFit;
    if (!onePage)
        fit = std::min(1.0, area.width() / document.idealWidth());
    // The text width is widened by 1/fit so that, once scaled down by fit, the content fills the
    // page width.
    document.setTextWidth(area.width() / fit);
    // 24 units are kept free at the bottom of each numbered page for the page-number line.
    const qreal footer = onePage ? 0.0 : 24.0;
    const QSizeF pageSize(area.width() / fit, (area.height() - footer) / fit);
    document.setPageSize(pageSize);
    const int pages = onePage ? 1 : document.pageCount();

    QPainter painter;
    // A device that cannot be painted on yields 0 pages; writePdf treats that as a failure.
    if (!painter.begin(&device))
        return 0;
    // For the PDF writer at 1200 dots an inch this is 12.5 device dots per layout unit.
    const qreal scale = device.logicalDpiY() / qreal(kUnitsPerInch);
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            device.newPage();
        painter.save();
        painter.scale(scale * fit, scale * fit);
        // Shifting up by the page offset and drawing only that page's slice of the document puts
        // each page's part at the top of its sheet.
        painter.translate(0, -page * pageSize.height());
        document.drawContents(&painter, QRectF(QPointF(0, page * pageSize.height()), pageSize));
        painter.restore();
        if (!onePage) {
            // In the device's own units, where a point size means points:
            // under the layout's scale it would come out that much larger,
            // below the page.
            painter.save();
            QFont small = painter.font();
            small.setPointSizeF(8);
            painter.setFont(small);
            // The footer strip lies just below the scaled content, in device units: from (area
            // height − footer) × scale, footer × scale high.
            painter.drawText(
                QRectF(0, (area.height() - footer) * scale, area.width() * scale, footer * scale),
                Qt::AlignCenter, QStringLiteral("第 %1 页 共 %2 页").arg(page + 1).arg(pages));
            painter.restore();
        }
    }
    painter.end();
    return pages;
}

bool CalculationSheet::writePdf(const QString &path, QString *error) const
{
    // Qt's PDF writer (1200 dots an inch, as a high-resolution printer):
    // writing a file needs no printing library.
    QPdfWriter pdf(path);
    pdf.setPageLayout(pageLayout());
    pdf.setTitle(QString::fromUtf8(kTitle));
    pdf.setCreator(QStringLiteral("Tessora"));
    // The file is also checked on disk after painting: it must exist and be non-empty.
    if (print(pdf) == 0 || !QFileInfo(path).isFile() || QFileInfo(path).size() == 0) {
        if (error)
            *error = QStringLiteral("无法写入“%1”").arg(path);
        return false;
    }
    return true;
}

QString CalculationSheet::suggestedFileName(const ProjectDetails &details, const QString &extension)
{
    QStringList parts;
    // The project name and building number are used when they are not empty; with neither, a
    // generic name takes their place.
    for (const std::string *s : {&details.name, &details.building})
        if (!s->empty())
            parts << fromUtf8(*s);
    if (parts.isEmpty())
        parts << QStringLiteral("计算书");
    // The sheet's own date field is preferred; without one, today's date is used in ISO form.
    parts << (details.date.empty() ? QDate::currentDate().toString(Qt::ISODate)
                                   : fromUtf8(details.date));
    // The extension is appended after safeFileName, so its dot is not affected by it.
    return safeFileName(parts.join(QLatin1Char(' '))) + extension;
}

} // namespace tessora
