/*
 * Draws the least-cost frontier of rated schemes against their total cost as a Qt chart.
 * buildChart makes a fresh QChart from the data: a stepped frontier line, one marker series per
 * recommended level with shared labels merged, optional current and chosen points, and a dashed
 * line at the target. Both axes are rounded up past the largest value. FrontierChart shows such a
 * chart and replaces it whole on each setData, and paint renders the same chart into any painter
 * through a temporary view.
 */
#include "frontierchart.h"

#include "displayformat.h"

#include <QChart>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace tessora {
namespace {

const QColor kFrontierColour(0x1f, 0x5f, 0xa8);
const QColor kLevelColour(0xe0, 0x7b, 0x00);
const QColor kCurrentColour(0x2e, 0x8b, 0x3e);
const QColor kChosenColour(0x7b, 0x2f, 0xbf);
const QColor kTargetColour(0xc0, 0x26, 0x1d);

// Builds a one-point scatter series at (rate, total cost), with the border a shade darker than the
// fill.
QScatterSeries *point(const QString &name, const RatedScheme &scheme, const QColor &colour,
                      QScatterSeries::MarkerShape shape)
{
    auto *series = new QScatterSeries;
    series->setName(name);
    series->setColor(colour);
    series->setBorderColor(colour.darker(130));
    series->setMarkerShape(shape);
    series->setMarkerSize(11);
    series->append(scheme.rate, scheme.totalCost);
    return series;
}

// A round upper end for an axis: 1, 2 or 5 times a power of ten, per tick.
double roundedTop(double top, int ticks)
{
    // Example: a top of 51 with 7 ticks gives step 7.29, power 1, factor 10, and so 70; a top of 1
    // or less counts as 1.
    const double step = std::max(top, 1.0) / ticks;
    const double power = std::pow(10.0, std::floor(std::log10(step)));
    for (const double factor : {1.0, 2.0, 5.0, 10.0})
        if (factor * power >= step)
            return factor * power * ticks;
    return top;
}

QChart *buildChart(const FrontierChartData &data)
{
    auto *chart = new QChart;
    chart->setTitle(QStringLiteral("预制装配率与合计成本增量"));
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setAlignment(Qt::AlignBottom);

    std::vector<QAbstractSeries *> series;
    // Starting at the target keeps the target line inside the rate axis.
    double rateTop = data.target;
    double costTop = 0.0;
    const auto extend = [&](const RatedScheme &scheme) {
        rateTop = std::max(rateTop, scheme.rate);
        costTop = std::max(costTop, scheme.totalCost);
    };

    // The least cost of reaching a target t is that of the first point whose
    // rate is t or more: level from the previous point's rate to its own.
    auto *frontier = new QLineSeries;
    frontier->setName(QStringLiteral("最低成本"));
    frontier->setPen(QPen(kFrontierColour, 2));
    // Example: points (20, 100) then (40, 250) give (0, 100), (20, 100), (20, 250), (40, 250), a
    // vertical step at rate 20.
    double from = 0.0;
    for (const RatedScheme &scheme : data.frontier) {
        frontier->append(from, scheme.totalCost);
        frontier->append(scheme.rate, scheme.totalCost);
        from = scheme.rate;
        extend(scheme);
    }
    series.push_back(frontier);

    std::vector<QScatterSeries *> levels;
    for (int level = 0; level < kLevelCount; ++level) {
        const RatedScheme &scheme = data.levels[std::size_t(level)];
        const std::string_view view = kLevelCaptions[std::size_t(level)];
        const QString caption = QString::fromUtf8(view.data(), qsizetype(view.size()));
        QScatterSeries *marker = point(QStringLiteral("推荐配置"), scheme, kLevelColour,
                                       QScatterSeries::MarkerShapeRectangle);
        marker->setPointLabelsClipping(false);
        marker->setPointLabelsFormat(caption);
        // Levels on the same point ("30%" and "35%") share one label.
        bool shown = true;
        for (int earlier = 0; earlier < level && shown; ++earlier) {
            const RatedScheme &other = data.levels[std::size_t(earlier)];
            // Exact equality of rate and cost decides the sharing: the earlier label gains "/" and
            // this caption, and this one is hidden.
            if (other.rate == scheme.rate && other.totalCost == scheme.totalCost) {
                // levels holds one series per earlier level, so it can be indexed by level.
                QScatterSeries *first = levels[std::size_t(earlier)];
                first->setPointLabelsFormat(first->pointLabelsFormat() + QLatin1Char('/') +
                                            caption);
                shown = false;
            }
        }
        marker->setPointLabelsVisible(shown);
        levels.push_back(marker);
        series.push_back(marker);
        extend(scheme);
    }
    if (data.current) {
        series.push_back(point(QStringLiteral("当前方案"), *data.current, kCurrentColour,
                               QScatterSeries::MarkerShapeCircle));
        extend(*data.current);
    }
    if (data.chosen) {
        series.push_back(point(QStringLiteral("所选方案"), *data.chosen, kChosenColour,
                               QScatterSeries::MarkerShapeStar));
        extend(*data.chosen);
    }

    // The margins keep the top points off the edge. Seven and five steps match the 8 and 6 tick
    // counts below, so each tick falls on a round value.
    const double xTop = roundedTop(rateTop * 1.02, 7);
    const double yTop = roundedTop(costTop * 1.05, 5);
    auto *target = new QLineSeries;
    target->setName(QStringLiteral("目标 ") + QString::fromStdString(formatFixed(data.target, 2)) +
                    QLatin1Char('%'));
    target->setPen(QPen(kTargetColour, 1.5, Qt::DashLine));
    target->append(data.target, 0.0);
    target->append(data.target, yTop);
    series.push_back(target);

    auto *x = new QValueAxis;
    x->setTitleText(QStringLiteral("预制装配率 (%)"));
    x->setRange(0.0, xTop);
    x->setTickCount(8);
    x->setLabelFormat(QStringLiteral("%.0f"));
    auto *y = new QValueAxis;
    y->setTitleText(QStringLiteral("合计成本增量 (元/㎡)"));
    y->setRange(0.0, yTop);
    y->setTickCount(6);
    y->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    // Series join the chart before their axes are attached, as Qt Charts requires.
    for (QAbstractSeries *s : series) {
        chart->addSeries(s);
        s->attachAxis(x);
        s->attachAxis(y);
    }
    // One legend entry for the six levels.
    bool first = true;
    // Every level series has the same name, so the first level marker is kept and the others
    // hidden.
    for (QLegendMarker *marker : chart->legend()->markers()) {
        if (marker->label() == QStringLiteral("推荐配置")) {
            marker->setVisible(first);
            first = false;
        }
    }
    return chart;
}

} // namespace

FrontierChart::FrontierChart(QWidget *parent) : QChartView(parent)
{
    setObjectName(QStringLiteral("frontierChart"));
    setRenderHint(QPainter::Antialiasing);
    setMinimumSize(420, 300);
}

FrontierChart::~FrontierChart() = default;

void FrontierChart::setData(const FrontierChartData &data)
{
    // The old chart is kept aside to delete after the swap, because QChartView releases it without
    // deleting it.
    QChart *previous = chart();
    setChart(buildChart(data));
    delete previous;
}

void FrontierChart::paint(QPainter &painter, const QRectF &rect, const FrontierChartData &data)
{
    // A temporary view, never shown and sized to the rect, renders the chart; without
    // DrawWindowBackground, whatever the painter has already drawn stays beneath it.
    FrontierChart view;
    view.setFrameShape(QFrame::NoFrame);
    view.setData(data);
    view.resize(rect.size().toSize());
    painter.save();
    // The translation puts the view's origin at the rect's corner, and save and restore undo it
    // for the caller.
    painter.translate(rect.topLeft());
    view.QWidget::render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    painter.restore();
}

} // namespace tessora
