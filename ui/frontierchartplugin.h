#pragma once

#include "frontierchartmodule.h"

#include <QObject>

namespace tessora {

// The chart module's entry: the window reaches the chart only through this.
class FrontierChartPlugin : public QObject, public FrontierChartModule
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TESSORA_FRONTIER_CHART_MODULE_IID)
    Q_INTERFACES(tessora::FrontierChartModule)

public:
    FrontierChartView *createView(QWidget *parent) override;
    void paint(QPainter &painter, const QRectF &rect, const FrontierChartData &data) override;
};

} // namespace tessora
