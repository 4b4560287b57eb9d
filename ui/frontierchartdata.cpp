/*
 * Gathers what the rate–cost chart shows. An Optimiser with default limits supplies the frontier,
 * the levels and the cheapest scheme for the target.
 */
#include "frontierchartdata.h"

#include "assessment.h"

namespace tessora {

std::optional<RatedScheme> currentScheme(const Assessment &assessment)
{
    // A null weighted total cell means the results are not calculated, so there is no current
    // point.
    if (assessment.results.cell(ResultsTable::Totals, ResultsTable::Weighted).isNull())
        return std::nullopt;
    return schemeOf(assessment);
}

FrontierChartData frontierChartData(const Assessment &assessment, double target)
{
    Optimiser optimiser(assessment, OptimiserLimits{});
    FrontierChartData data;
    data.frontier = optimiser.frontier();
    data.levels = optimiser.levels();
    data.current = currentScheme(assessment);
    data.target = target;
    data.chosen = optimiser.cheapest(target);
    return data;
}

} // namespace tessora
