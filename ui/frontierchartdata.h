#pragma once

#include "optimiser.h"
#include "targetstatus.h"

#include <array>
#include <optional>
#include <vector>

namespace tessora {

struct Assessment;

// What the chart of rate against cost shows.
struct FrontierChartData
{
    std::vector<RatedScheme> frontier; // the cheapest schemes, rates rising
    std::array<RatedScheme, kLevelCount> levels{};
    std::optional<RatedScheme> current; // the window's scheme, once calculated
    std::optional<RatedScheme> chosen;  // the scheme picked in the optimiser
    double target = kDefaultTarget;
};

// The window's scheme as its results show it, once calculated.
std::optional<RatedScheme> currentScheme(const Assessment &assessment);

// The chart for the building as it stands, every row free: the frontier, the
// levels, the current scheme, the target and, as the chosen one, the
// cheapest scheme that reaches it. Throws what the optimiser throws.
FrontierChartData frontierChartData(const Assessment &assessment, double target);

} // namespace tessora
