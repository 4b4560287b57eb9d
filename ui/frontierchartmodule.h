#pragma once

#include "frontierchartdata.h"

#include <QtPlugin>

class QPainter;
class QRectF;
class QWidget;

namespace tessora {

// The chart of rate against cost as the window sees it: a widget owned by its
// parent, fed new data.
class FrontierChartView
{
public:
    virtual ~FrontierChartView() = default;
    virtual QWidget *widget() = 0;
    virtual void setData(const FrontierChartData &data) = 0;
};

// What the chart module (Qt Charts, and through it OpenGL) offers. It is
// loaded when a chart is first wanted, so that starting the window maps none
// of those libraries.
class FrontierChartModule
{
public:
    virtual ~FrontierChartModule() = default;
    virtual FrontierChartView *createView(QWidget *parent) = 0;
    // The chart laid out at the size of `rect`, one unit a pixel.
    virtual void paint(QPainter &painter, const QRectF &rect, const FrontierChartData &data) = 0;
};

} // namespace tessora

#define TESSORA_FRONTIER_CHART_MODULE_IID "org.tessora.FrontierChartModule/1"
Q_DECLARE_INTERFACE(tessora::FrontierChartModule, TESSORA_FRONTIER_CHART_MODULE_IID)
