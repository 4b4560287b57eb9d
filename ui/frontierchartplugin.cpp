/*
 * Creates FrontierChart views under the given parent and forwards paint to FrontierChart's static
 * painter.
 */
#include "frontierchartplugin.h"

#include "frontierchart.h"

namespace tessora {

FrontierChartView *FrontierChartPlugin::createView(QWidget *parent)
{
    return new FrontierChart(parent);
}

void FrontierChartPlugin::paint(QPainter &painter, const QRectF &rect,
                                const FrontierChartData &data)
{
    FrontierChart::paint(painter, rect, data);
}

} // namespace tessora
