#pragma once

#include "optimiser.h"
#include "targetstatus.h"

#include <array>
#include <optional>
#include <vector>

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

} // namespace tessora
