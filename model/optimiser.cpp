#include "optimiser.h"

#include "assessment.h"
#include "assessmentsnapshot.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace tessora {
namespace {

using S = StatisticsTable;
using Sel = SelectionTable;
using R = ResultsTable;

constexpr double kInfinity = std::numeric_limits<double>::infinity();
// Below this share of its category's largest part total a row counts as thin.
constexpr double kThinShare = 0.05;
// The largest error of one rounding to a ten-thousandth.
constexpr double kHalfCurrencyUnit = 0.5e-4;
// Relative error allowed for sums of doubles, far above what they make.
constexpr double kRelativeSlack = 1e-12;

double number(const CellValue &value)
{
    return value.toFloat(NullConversion::Lenient);
}

// How far the exact rate can stray from the linear one: each currency
// rounding inside a category score (one per currency-weighted row, one more
// for the sum of flagged scores) is at most half a ten-thousandth, scaled by
// the category's weight α; twice that, to be safe.
double rateRounding(const Assessment &assessment)
{
    double bound = 0.0;
    for (int c = 0; c < kCategoryCount; ++c) {
        const auto category = static_cast<Category>(c);
        int roundings = 0;
        bool flagged = false;
        for (int r = 0; r < kRowCount; ++r) {
            if (rowDefinition(r).category != category)
                continue;
            roundings += rowDefinition(r).entry == CategoryEntry::CurrencyWeight ? 1 : 0;
            flagged = flagged || rowDefinition(r).entry == CategoryEntry::Flagged;
        }
        if (roundings == 0)
            continue;
        const double alpha = number(assessment.results.cell(R::categoryRow(category), R::Weight));
        bound += std::abs(alpha) * (roundings + (flagged ? 1 : 0)) * kHalfCurrencyUnit;
    }
    return 2.0 * bound;
}

std::optional<double> ratioOf(const CellValue &cell)
{
    if (cell.isNull())
        return std::nullopt;
    return number(cell);
}

} // namespace

struct Optimiser::Search
{
    double target = 0.0;
    double low = 0.0;  // the linear rate a scheme needs to be worth checking
    double high = 0.0; // past it a step less still surely reaches the target
    unsigned mask = 0; // the searched rows that may move
    std::array<int, kRowCount> chosen{};
    double cutoff = kInfinity; // schemes dearer than this are of no interest
    // The least linear cost of a scheme known to reach the target, and the
    // schemes found within rounding of the least cost so far; those still
    // within it at the end are calculated for real.
    double cheapest = kInfinity;
    struct Candidate
    {
        std::array<int, kRowCount> chosen;
        double cost;                        // linear
        std::optional<RatedScheme> checked; // calculated already
    };
    std::vector<Candidate> candidates;

    double limit() const { return std::min(cheapest, cutoff); }
};

Optimiser::Optimiser(const Assessment &assessment, const OptimiserLimits &limits)
    : m_scratch(std::make_unique<Assessment>()), m_limits(limits)
{
    m_limits.step = std::max(1, limits.step);
    m_scratch->nullConversion = assessment.nullConversion;
    AssessmentSnapshot(assessment).restoreTo(*m_scratch);

    m_slopes = linearView(assessment);
    for (int r = 0; r < kRowCount; ++r) {
        const auto i = static_cast<std::size_t>(r);
        m_partTotals[i] = number(assessment.statistics.cell(r, S::PartTotal));
        for (int k = 0; k < kRowCount; ++k)
            if (rowDefinition(k).category == rowDefinition(r).category)
                m_categoryLargest[i] = std::max(
                    m_categoryLargest[i], number(assessment.statistics.cell(k, S::PartTotal)));
    }

    const int step = m_limits.step;
    double slopeSum = 0.0;
    double costSum = 0.0;
    for (int r = 0; r < kRowCount; ++r) {
        const auto i = static_cast<std::size_t>(r);
        const double p = m_slopes[i].ratePoints;
        const double c = m_slopes[i].directCost;
        slopeSum += std::abs(p) * definitions::kPercent;
        costSum += std::abs(c) * definitions::kPercent;
        const RowLimit &limit = m_limits.rows[i];
        const int steps = std::clamp(limit.cap, 0, definitions::kPercent) / step;
        if (limit.rule == RowRule::Locked || (p == 0.0 && c == 0.0)) {
            m_fixed[i] = ratioOf(assessment.selection.cell(r, Sel::Ratio));
        } else if (limit.rule == RowRule::Excluded || steps == 0) {
            m_fixed[i] = 0.0;
        } else if (p > 0.0 && c > 0.0) {
            m_fixed[i] = 0.0;
            m_items.push_back({r, p * step, c * step, steps});
            continue;
        } else if (p >= 0.0 && c <= 0.0) {
            // More rate for no money, or money back: as much as allowed.
            m_fixed[i] = double(steps * step);
            if (c == 0.0)
                m_freeRows.push_back(r);
        } else {
            // Lowers the rate (only a negative part total or weight does).
            m_fixed[i] = 0.0;
        }
        m_fixedRate += m_fixed[i].value_or(0.0) * p;
        m_fixedCost += m_fixed[i].value_or(0.0) * c;
    }
    std::stable_sort(m_items.begin(), m_items.end(), [](const Item &a, const Item &b) {
        return a.rate * b.cost > b.rate * a.cost;
    });
    m_allItems = (1u << m_items.size()) - 1u;
    for (std::size_t j = 0; j < m_items.size(); ++j) {
        const int r = m_items[j].row;
        const auto i = static_cast<std::size_t>(r);
        if (rowDefinition(r).divisor == ScoreDivisor::OwnTotal &&
            m_partTotals[i] < kThinShare * m_categoryLargest[i])
            m_thinRows.push_back(r);
    }
    m_rateSlack = rateRounding(assessment) + kRelativeSlack * (definitions::kPercent + slopeSum);
    m_costSlack = kRelativeSlack * (1.0 + costSum);
}

Optimiser::~Optimiser() = default;

RatedScheme Optimiser::evaluate(const SchemeRatios &ratios)
{
    applyScheme(*m_scratch, ratios);
    return schemeOf(*m_scratch);
}

double Optimiser::highestRate()
{
    if (!m_highestRate) {
        SchemeRatios ratios = m_fixed;
        for (const Item &item : m_items)
            ratios[static_cast<std::size_t>(item.row)] = double(item.steps * m_limits.step);
        m_highestRate = evaluate(ratios).rate;
    }
    return *m_highestRate;
}

// The least cost of adding `need` rate points with the rows of `mask` from
// `item` on, were fractions of a step allowed: fill the best rate per cost first.
double Optimiser::lowerBound(unsigned mask, std::size_t item, double need) const
{
    double cost = 0.0;
    for (std::size_t j = item; j < m_items.size() && need > 0.0; ++j) {
        if (!(mask >> j & 1u))
            continue;
        const Item &it = m_items[j];
        const double rate = std::min(need, it.rate * it.steps);
        cost += rate / it.rate * it.cost;
        need -= rate;
    }
    return need > 0.0 ? kInfinity : cost;
}

double Optimiser::reach(unsigned mask, std::size_t item) const
{
    double rate = 0.0;
    for (std::size_t j = item; j < m_items.size(); ++j)
        if (mask >> j & 1u)
            rate += m_items[j].rate * m_items[j].steps;
    return rate;
}

void Optimiser::search(Search &s, std::size_t item, double rate, double cost)
{
    while (item < m_items.size() && !(s.mask >> item & 1u))
        ++item;
    if (m_fixedCost + cost + lowerBound(s.mask, item, s.low - rate) > s.limit() + m_costSlack)
        return;
    if (item == m_items.size()) {
        if (rate >= s.low)
            consider(s, rate, m_fixedCost + cost);
        return;
    }
    const Item &it = m_items[item];
    // A scheme whose linear rate stays above `high` without one of its steps
    // is dearer than the same scheme without that step, which surely passes;
    // fewer steps than `lowest` cannot reach `low` even with the rest at their caps.
    const double most = std::floor((s.high - rate) / it.rate) + 1.0;
    const double least = std::ceil((s.low - rate - reach(s.mask, item + 1)) / it.rate);
    const int highest = int(std::clamp(most, 0.0, double(it.steps)));
    const int lowest = int(std::clamp(least, 0.0, double(it.steps) + 1.0));
    for (int k = highest; k >= lowest; --k) {
        const double stepsRate = rate + k * it.rate;
        const double stepsCost = cost + k * it.cost;
        if (m_fixedCost + stepsCost + lowerBound(s.mask, item + 1, s.low - stepsRate) >
            s.limit() + m_costSlack) {
            // Once the rows after this one must add rate, which they buy no
            // cheaper, each step less here raises the bound: fewer steps are
            // over the limit too. Before that, fewer steps only cost less.
            if (stepsRate < s.low)
                break;
            continue;
        }
        s.chosen[item] = k;
        search(s, item + 1, stepsRate, stepsCost);
    }
    s.chosen[item] = 0;
}

SchemeRatios Optimiser::ratiosOf(const std::array<int, kRowCount> &chosen) const
{
    SchemeRatios ratios = m_fixed;
    for (std::size_t j = 0; j < m_items.size(); ++j)
        ratios[static_cast<std::size_t>(m_items[j].row)] = double(chosen[j] * m_limits.step);
    return ratios;
}

// A scheme whose linear rate clears the target by more than the rounding
// surely reaches it; one closer to the target is calculated at once.
void Optimiser::consider(Search &s, double rate, double cost)
{
    Search::Candidate candidate{s.chosen, cost, std::nullopt};
    if (rate < s.high) {
        candidate.checked = evaluate(ratiosOf(s.chosen));
        if (candidate.checked->rate < s.target)
            return;
    }
    s.cheapest = std::min(s.cheapest, cost);
    s.candidates.push_back(std::move(candidate));
}

// The cheapest of the candidates by the real calculation; of two equally
// dear schemes the one with fewer rows is the simpler.
std::optional<RatedScheme> Optimiser::best(Search &s)
{
    std::optional<RatedScheme> best;
    for (Search::Candidate &candidate : s.candidates) {
        if (candidate.cost > s.limit() + m_costSlack)
            continue;
        if (!candidate.checked)
            candidate.checked = evaluate(ratiosOf(candidate.chosen));
        RatedScheme &scheme = *candidate.checked;
        if (scheme.rate < s.target)
            continue;
        if (!best || scheme.directCost < best->directCost ||
            (scheme.directCost == best->directCost &&
             std::popcount(movedRows(scheme.ratios)) < std::popcount(movedRows(best->ratios))))
            best = std::move(scheme);
    }
    return best;
}

std::optional<RatedScheme> Optimiser::solve(double target, unsigned mask, double cutoff)
{
    Search s;
    s.cutoff = cutoff;
    s.target = target;
    s.low = target - m_fixedRate - m_rateSlack;
    s.high = target - m_fixedRate + m_rateSlack;
    s.mask = mask;
    if (reach(mask, 0) < s.low)
        return std::nullopt;
    search(s, 0, 0.0, 0.0);
    return best(s);
}

unsigned Optimiser::movedRows(const SchemeRatios &ratios) const
{
    unsigned mask = 0;
    for (std::size_t j = 0; j < m_items.size(); ++j)
        if (ratios[static_cast<std::size_t>(m_items[j].row)].value_or(0.0) > 0.0)
            mask |= 1u << j;
    return mask;
}

std::optional<RatedScheme> Optimiser::cheapest(double target)
{
    return solve(target, m_allItems);
}

OptimiserResult Optimiser::optimise(double target, int alternatives)
{
    OptimiserResult result;
    result.target = target;
    result.highestRate = highestRate();
    result.freeRows = m_freeRows;

    // Each set of rows in the order of the least cost it could possibly
    // reach the target with; a set counts when its cheapest scheme uses every
    // row of it (otherwise a smaller set offers the same scheme).
    const double low = target - m_fixedRate - m_rateSlack;
    std::vector<std::pair<double, unsigned>> sets;
    for (unsigned mask = 0; mask <= m_allItems; ++mask) {
        const double bound = lowerBound(mask, 0, low);
        if (bound < kInfinity)
            sets.emplace_back(bound, mask);
    }
    std::stable_sort(sets.begin(), sets.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    const auto wanted = static_cast<std::size_t>(std::max(0, alternatives) + 1);
    struct Found
    {
        unsigned mask;
        RatedScheme scheme;
    };
    std::vector<Found> found;
    for (const auto &[bound, mask] : sets) {
        if (found.size() >= wanted &&
            m_fixedCost + bound > found[wanted - 1].scheme.directCost + m_costSlack)
            break;
        // Only a scheme that could still make the list is worth finding.
        const double cutoff =
            found.size() >= wanted ? found[wanted - 1].scheme.directCost : kInfinity;
        std::optional<RatedScheme> best = solve(target, mask, cutoff);
        if (!best || movedRows(best->ratios) != mask)
            continue;
        const auto before = [](const Found &a, const Found &b) {
            if (a.scheme.directCost != b.scheme.directCost)
                return a.scheme.directCost < b.scheme.directCost;
            if (std::popcount(a.mask) != std::popcount(b.mask))
                return std::popcount(a.mask) < std::popcount(b.mask);
            return a.mask < b.mask;
        };
        Found f{mask, std::move(*best)};
        found.insert(std::upper_bound(found.begin(), found.end(), f, before), std::move(f));
    }
    for (std::size_t k = 0; k < found.size() && k < wanted; ++k)
        result.schemes.push_back(std::move(found[k].scheme));

    if (result.reachable()) {
        result.thinRows = thinRowsOf(result.schemes.front());
        if (!result.thinRows.empty()) {
            unsigned thin = 0;
            for (std::size_t j = 0; j < m_items.size(); ++j)
                for (const ThinRow &t : result.thinRows)
                    if (m_items[j].row == t.row)
                        thin |= 1u << j;
            result.withoutThinRows = solve(target, m_allItems & ~thin);
        }
    }
    return result;
}

std::vector<ThinRow> Optimiser::thinRowsOf(const RatedScheme &scheme) const
{
    std::vector<ThinRow> rows;
    for (const int r : m_thinRows) {
        const auto i = static_cast<std::size_t>(r);
        const double ratio = scheme.ratios[i].value_or(0.0);
        if (ratio > 0.0)
            rows.push_back({r, m_partTotals[i], m_categoryLargest[i],
                            ratio * m_slopes[i].ratePoints, ratio * m_slopes[i].directCost});
    }
    return rows;
}

std::vector<RatedScheme> Optimiser::frontier(int samples)
{
    const double top = highestRate();
    const double spacing = top / std::max(1, samples);
    std::vector<RatedScheme> points;
    double target = 0.0;
    while (target <= top) {
        std::optional<RatedScheme> scheme = cheapest(target);
        if (!scheme)
            break;
        // The next target lies past this scheme's rate, so each point is a
        // dearer scheme with a higher rate.
        target = std::max(target + spacing, std::nextafter(scheme->rate, kInfinity));
        points.push_back(std::move(*scheme));
    }
    if (!points.empty() && points.back().rate < top)
        if (std::optional<RatedScheme> last = cheapest(top))
            points.push_back(std::move(*last));
    return points;
}

std::array<RatedScheme, kLevelCount> Optimiser::levels()
{
    std::array<RatedScheme, kLevelCount> levels{};
    for (int level = 0; level < kLevelCount; ++level) {
        ApplyRecommendedLevel(*m_scratch, level);
        levels[static_cast<std::size_t>(level)] = schemeOf(*m_scratch);
    }
    return levels;
}

RatedScheme schemeOf(const Assessment &assessment)
{
    const ResultsTable &results = assessment.results;
    RatedScheme scheme;
    for (int r = 0; r < kRowCount; ++r)
        scheme.ratios[static_cast<std::size_t>(r)] =
            ratioOf(assessment.selection.cell(r, Sel::Ratio));
    scheme.rate = number(results.cell(R::Totals, R::Weighted));
    scheme.directCost = number(results.cell(R::MainStructure, R::Cost));
    scheme.totalCost = number(results.cell(R::Totals, R::Cost));
    return scheme;
}

std::vector<int> changedRows(const Assessment &assessment, const SchemeRatios &ratios)
{
    std::vector<int> rows;
    for (int r = 0; r < kRowCount; ++r)
        if (number(assessment.selection.cell(r, Sel::Ratio)) !=
            ratios[static_cast<std::size_t>(r)].value_or(0.0))
            rows.push_back(r);
    return rows;
}

} // namespace tessora
