#include "calculationsheet.h"

#include "gridexport.h"

#include <QAbstractItemView>
#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QTextDocument>

#include <algorithm>

namespace tessora {

QString CalculationSheet::html() const
{
    QString html = QStringLiteral(
        "<html><head><meta charset=\"utf-8\"><style>"
        "body { font-size: 9pt; } h1 { font-size: 16pt; text-align: center; }"
        "h2 { font-size: 11pt; margin-top: 10px; } table { border-collapse: collapse; }"
        "th { background-color: #e8e8e8; } .rate { font-size: 20pt; font-weight: bold; }"
        "</style></head><body>");
    html += QStringLiteral("<h1>%1</h1>").arg(QString::fromUtf8(kTitle));
    html += QStringLiteral("<p>方案：%1</p>").arg(scheme.toHtmlEscaped());
    if (statistics) {
        html += QStringLiteral("<h2>附录B 装配式建筑预制装配率统计表 / 成本指标测算表</h2>");
        html += exportGrid(*statistics, false).html;
    }
    html += QStringLiteral("<h2>计算成果</h2>");
    html += QStringLiteral("<p>预制装配率：<span class=\"rate\">%1</span></p>")
                .arg((rate.isEmpty() ? QStringLiteral("—") : rate).toHtmlEscaped());
    if (results)
        html += exportGrid(*results, false).html;
    html += QStringLiteral("<p>%1</p>").arg(QString::fromUtf8(kCostUnit));
    html += QStringLiteral("<p align=\"right\">日期：%1</p>")
                .arg(date.toString(QStringLiteral("yyyy年M月d日")));
    html += QStringLiteral("</body></html>");
    return html;
}

void CalculationSheet::print(QPrinter &printer) const
{
    // Lay the sheet out at 96 units an inch, as on a screen (so borders and
    // padding keep their look), then scale to the printer's resolution. The
    // whole sheet shrinks if it would not fit its one page.
    constexpr int dotsPerMetre = 3780; // 96 an inch
    QImage layoutDevice(1, 1, QImage::Format_RGB32);
    layoutDevice.setDotsPerMeterX(dotsPerMetre);
    layoutDevice.setDotsPerMeterY(dotsPerMetre);
    QTextDocument document;
    document.documentLayout()->setPaintDevice(&layoutDevice);
    document.setHtml(html());
    const qreal unitsPerInch = layoutDevice.logicalDpiX();
    const QRectF page = printer.pageLayout().paintRect(QPageLayout::Inch);
    const QSizeF area(page.width() * unitsPerInch, page.height() * unitsPerInch);
    document.setTextWidth(area.width());
    const qreal fit = std::min(
        {1.0, area.width() / document.idealWidth(), area.height() / document.size().height()});
    if (fit < 1.0)
        document.setTextWidth(area.width() / fit);
    QPainter painter(&printer);
    const qreal scale = printer.resolution() / unitsPerInch * fit;
    painter.scale(scale, scale);
    document.drawContents(&painter);
}

} // namespace tessora
