#include "frontierchartdata.h"

#include "assessment.h"

namespace tessora {

std::optional<RatedScheme> currentScheme(const Assessment &assessment)
{
    using R = ResultsTable;
    const CellValue &rate = assessment.results.cell(R::Totals, R::Weighted);
    if (rate.isNull())
        return std::nullopt;
    RatedScheme scheme;
    for (int r = 0; r < kRowCount; ++r) {
        const CellValue &ratio = assessment.selection.cell(r, SelectionTable::Ratio);
        if (!ratio.isNull())
            scheme.ratios[std::size_t(r)] = ratio.toFloat(NullConversion::Lenient);
    }
    scheme.rate = rate.toFloat(NullConversion::Lenient);
    scheme.directCost =
        assessment.results.cell(R::MainStructure, R::Cost).toFloat(NullConversion::Lenient);
    scheme.totalCost = assessment.results.cell(R::Totals, R::Cost).toFloat(NullConversion::Lenient);
    return scheme;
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
