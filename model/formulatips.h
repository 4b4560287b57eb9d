#pragma once

#include <string>
#include <vector>

namespace tessora {

class ResultsTable;
class StatisticsTable;

// How a computed cell came about, in Chinese: the formula in words and the
// values it was computed from, read from the same cells the grids show (no
// result is computed again here). An empty cell says why it is empty. An
// empty string for cells that are not computed.
std::string statisticsTip(const StatisticsTable &statistics, int row, int item);
std::string resultsTip(const ResultsTable &results, const StatisticsTable &statistics, int row,
                       int item);

// The formulas of the calculation in words, once each, for a printed sheet:
// usage, the item scores, Z1, Z2, Z3, the rate and the costs.
std::vector<std::string> formulaSummary();

} // namespace tessora
