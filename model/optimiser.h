#pragma once

#include "linearview.h"
#include "rowdefinitions.h"
#include "scheme.h"

#include <array>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace tessora {

struct Assessment;

// What the search may do with a row's ratio.
enum class RowRule
{
    Free,     // any whole step from 0 up to the cap
    Locked,   // stays as the selection holds it now
    Excluded, // 0
};

struct RowLimit
{
    RowRule rule = RowRule::Free;
    int cap = definitions::kPercent; // the highest ratio a free row may take
};

struct OptimiserLimits
{
    int step = 1; // ratios move in multiples of this many percent
    std::array<RowLimit, kRowCount> rows{};
};

// A set of ratios and what the real calculation makes of them.
struct RatedScheme
{
    SchemeRatios ratios{};
    double rate = 0.0;       // 预制装配率, percent points
    double directCost = 0.0; // 直接成本增量 per m²
    double totalCost = 0.0;  // 合计成本增量 per m²
};

// A row whose score counts its own ratio whatever its size, although its
// part total is tiny next to its category's largest: it buys rate for next
// to nothing, which a reviewer may not accept.
struct ThinRow
{
    int row = 0;
    double partTotal = 0.0;
    double categoryLargest = 0.0;
    double ratePoints = 0.0; // what it adds to the cheapest scheme's rate
    double directCost = 0.0; // and to its direct cost
};

struct OptimiserResult
{
    double target = 0.0;
    // The rate with every row that may move at its highest ratio.
    double highestRate = 0.0;
    // The cheapest scheme first, then the next cheapest whose sets of paid
    // rows differ; every one reaches the target in the real calculation.
    // Empty when the target cannot be reached.
    std::vector<RatedScheme> schemes;
    // Rows that cost nothing (a zero price difference): always at their cap.
    std::vector<int> freeRows;
    // Thin rows the cheapest scheme uses, and the cheapest scheme without them.
    std::vector<ThinRow> thinRows;
    std::optional<RatedScheme> withoutThinRows;

    bool reachable() const { return !schemes.empty(); }
};

// Finds the selections that reach a target rate at the least total cost
// increment. Rate and direct cost are linear in the ratios up to the
// calculation's rounding: a branch and bound over that linear view proposes
// schemes, each one is checked with the real calculation on a copy of the
// assessment, and the search goes on until no unchecked scheme can be cheaper
// than the cheapest that passed. Rows are searched in whole steps; a row that
// adds rate at no cost goes to its cap, one that only costs stays at 0, and a
// row that neither adds rate nor costs keeps its cell as it is.
class Optimiser
{
public:
    Optimiser(const Assessment &assessment, const OptimiserLimits &limits);
    ~Optimiser();
    Optimiser(const Optimiser &) = delete;
    Optimiser &operator=(const Optimiser &) = delete;

    // The cheapest scheme and up to `alternatives` more.
    OptimiserResult optimise(double target, int alternatives = 4);
    // Only the cheapest scheme, if the target can be reached.
    std::optional<RatedScheme> cheapest(double target);
    // The cheapest schemes for targets from 0 up to the highest reachable
    // rate, about `samples` of them: rates rising, costs never falling.
    std::vector<RatedScheme> frontier(int samples = 200);
    // The recommended levels, each by the real calculation.
    std::array<RatedScheme, kLevelCount> levels();

    double highestRate();
    const std::vector<int> &freeRows() const { return m_freeRows; }
    // The real calculation of a scheme on the assessment's copy.
    RatedScheme evaluate(const SchemeRatios &ratios);

private:
    struct Item
    {
        int row;
        double rate; // rate points of one step
        double cost; // direct cost of one step
        int steps;   // the cap in steps
    };
    struct Search;

    void search(Search &s, std::size_t item, double rate, double cost);
    void consider(Search &s, double rate, double cost);
    std::optional<RatedScheme> best(Search &s);
    SchemeRatios ratiosOf(const std::array<int, kRowCount> &chosen) const;
    // The cheapest scheme moving only the searched rows in `mask`, unless it
    // costs more than `cutoff`.
    std::optional<RatedScheme> solve(double target, unsigned mask,
                                     double cutoff = std::numeric_limits<double>::infinity());
    double lowerBound(unsigned mask, std::size_t item, double need) const;
    double reach(unsigned mask, std::size_t item) const;
    unsigned movedRows(const SchemeRatios &ratios) const;
    std::vector<ThinRow> thinRowsOf(const RatedScheme &scheme) const;

    std::unique_ptr<Assessment> m_scratch;
    OptimiserLimits m_limits;
    SchemeRatios m_fixed{};   // every row outside the search, and 0 for those inside
    double m_fixedRate = 0.0; // their linear rate and direct cost
    double m_fixedCost = 0.0;
    std::vector<Item> m_items; // the searched rows, best rate per cost first
    unsigned m_allItems = 0;
    double m_rateSlack = 0.0; // bounds of the rounding between linear and exact
    double m_costSlack = 0.0;
    std::vector<int> m_freeRows;
    std::vector<int> m_thinRows; // searched rows that are thin
    std::array<RowSlope, kRowCount> m_slopes{};
    std::array<double, kRowCount> m_partTotals{};
    std::array<double, kRowCount> m_categoryLargest{};
    std::optional<double> m_highestRate;
};

// The selection and the figures of an assessment as they stand (an empty
// figure as 0).
RatedScheme schemeOf(const Assessment &assessment);

// The rows whose ratio a scheme changes, empty counted as 0.
std::vector<int> changedRows(const Assessment &assessment, const SchemeRatios &ratios);

} // namespace tessora
