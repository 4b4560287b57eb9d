#pragma once

#include "frontierchartmodule.h"

#include <QChartView>

class QPainter;

namespace tessora {

// Precast assembly rate across, total cost increment per m² up: the least
// cost of reaching each rate as a staircase, the recommended levels, the
// current and the chosen scheme as marked points, the target as an upright
// line. Built into the chart module only.
class FrontierChart : public QChartView, public FrontierChartView
{
    Q_OBJECT

public:
    explicit FrontierChart(QWidget *parent = nullptr);
    ~FrontierChart() override;

    QWidget *widget() override { return this; }
    void setData(const FrontierChartData &data) override;

    // Draws the chart laid out at the size of `rect` (one unit a pixel), for
    // a printed sheet or an image.
    static void paint(QPainter &painter, const QRectF &rect, const FrontierChartData &data);
};

} // namespace tessora
