#pragma once

#include "optimiser.h"
#include "targetstatus.h"

#include <QChartView>

#include <optional>
#include <vector>

class QPainter;

namespace tessora {

// What the chart of rate against cost shows.
struct FrontierChartData
{
    std::vector<RatedScheme> frontier; // the cheapest schemes, rates rising
    std::array<RatedScheme, kLevelCount> levels{};
    std::optional<RatedScheme> current; // the window's scheme, once calculated
    std::optional<RatedScheme> chosen;  // the scheme picked in the optimiser
    double target = kDefaultTarget;
};

// Precast assembly rate across, total cost increment per m² up: the least
// cost of reaching each rate as a staircase, the recommended levels, the
// current and the chosen scheme as marked points, the target as an upright
// line.
class FrontierChart : public QChartView
{
    Q_OBJECT

public:
    explicit FrontierChart(QWidget *parent = nullptr);
    ~FrontierChart() override;

    void setData(const FrontierChartData &data);

    // Draws the chart laid out at the size of `rect` (one unit a pixel), for
    // a printed sheet or an image.
    static void paint(QPainter &painter, const QRectF &rect, const FrontierChartData &data);
    static QImage image(const FrontierChartData &data, const QSize &size);
};

} // namespace tessora
