#pragma once

#include "project.h"

#include <QImage>
#include <QPageLayout>
#include <QSize>
#include <QString>

class QPagedPaintDevice;

namespace tessora {

struct Assessment;

// The calculation sheet "装配式建筑预制装配率计算书", built from the tables
// themselves: the project and building, the scheme, the data used (and what
// differs from the built-in data), the statistics table with its bands and
// groups, the results with the rate in large type, the target check, the
// formulas, and the signature lines. What leaves Tessora for a review.
class CalculationSheet
{
public:
    CalculationSheet(const Assessment &assessment, const ProjectDetails &details, QString scheme);

    // A picture to print below the results (the rate against cost chart).
    void setChart(const QImage &chart) { m_chart = chart; }
    // The size to draw the chart at; the sheet shows it at two thirds of it,
    // sharp on paper.
    static constexpr QSize kChartSize{720, 450};

    static constexpr const char *kTitle = "装配式建筑预制装配率计算书";
    // The cost increments are per square metre of floor area.
    static constexpr const char *kCostUnit = "成本增量单位：元/㎡";

    // Landscape A4. A printer keeps its own margins; a PDF file has 10 pt.
    static QPageLayout pageLayout();

    QString html() const;
    // Lays the sheet out on the pages of a printer or PDF file (landscape A4
    // as the window sets them up): one page when it fits (shrunk a little if
    // need be), else numbered pages "第 1 页 共 N 页". Returns the number of
    // pages; 0 when the device could not be written.
    int print(QPagedPaintDevice &device) const;

    // Writes the sheet to a PDF file; false with the reason when it cannot.
    bool writePdf(const QString &path, QString *error) const;

    // "项目名称 单体编号 2026-12-13.pdf": a file name for the exported sheet.
    static QString suggestedFileName(const ProjectDetails &details, const QString &extension);

private:
    QString detailsBlock() const;
    QString dataBlock() const;
    QString statisticsBlock() const;
    QString resultsBlock() const;
    QString formulasBlock() const;
    QString signatureBlock() const;

    const Assessment &m_assessment;
    ProjectDetails m_details;
    QString m_scheme;
    QImage m_chart;
};

} // namespace tessora
