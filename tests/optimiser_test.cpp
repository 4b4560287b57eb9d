#include "assessmentfixture.h"
#include "optimiser.h"
#include "optimiserreport.h"
#include "scheme.h"
#include "targetstatus.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <map>
#include <set>

using namespace tessora;
using S = StatisticsTable;
using Sel = SelectionTable;
using R = ResultsTable;

namespace {

constexpr double kNoTarget = std::numeric_limits<double>::quiet_NaN();

struct CellEdit
{
    int row;
    int item;
    double value;
};

// One problem small enough to enumerate: the building's data, the current
// selection, and per row what the search may do with it.
struct Instance
{
    const char *name;
    // Per row: F free, C free up to `cap`, L locked, X excluded.
    const char *rules;
    int step;
    // kNoTarget: the exact rate of `targetRatios`, moved by `nudge` doubles.
    double target = kNoTarget;
    int cap = 100;
    int level = -1; // chosen first, for the current selection
    std::vector<std::pair<int, double>> current = {};
    std::vector<CellEdit> data = {};
    std::vector<std::pair<int, double>> targetRatios = {};
    int nudge = 0;
};

void PrintTo(const Instance &in, std::ostream *os)
{
    *os << in.name;
}

void prepare(Assessment &a, const Instance &in)
{
    a.nullConversion = NullConversion::Lenient;
    for (const CellEdit &e : in.data)
        a.statistics.setCell(e.row, e.item, CellValue::real(e.value));
    if (in.level >= 0)
        ApplyRecommendedLevel(a, in.level);
    for (const auto &[row, ratio] : in.current)
        setSelectedRatio(a, row, CellValue::real(ratio));
}

char rule(const Instance &in, int row)
{
    return in.rules[row];
}

int capOf(const Instance &in, int row)
{
    return rule(in, row) == 'C' ? in.cap : 100;
}

OptimiserLimits limitsOf(const Instance &in)
{
    OptimiserLimits limits;
    limits.step = in.step;
    for (int r = 0; r < kRowCount; ++r) {
        RowLimit &limit = limits.rows[std::size_t(r)];
        limit.rule = rule(in, r) == 'L'   ? RowRule::Locked
                     : rule(in, r) == 'X' ? RowRule::Excluded
                                          : RowRule::Free;
        limit.cap = capOf(in, r);
    }
    return limits;
}

double rateOf(const Assessment &a)
{
    return a.results.cell(R::Totals, R::Weighted).toFloat(NullConversion::Lenient);
}

double targetOf(const Instance &in)
{
    if (!std::isnan(in.target))
        return in.target;
    Assessment a;
    prepare(a, in);
    for (const auto &[row, ratio] : in.targetRatios)
        setSelectedRatio(a, row, CellValue::real(ratio));
    double target = rateOf(a);
    for (int k = 0; k < std::abs(in.nudge); ++k)
        target = std::nextafter(target, in.nudge > 0 ? 1e9 : -1e9);
    return target;
}

// A row costs money when its part total, coefficient and price are all nonzero.
bool paid(const Assessment &a, int row)
{
    const auto value = [&](int item) { return a.statistics.cell(row, item).floatValue(); };
    return value(S::PartTotal) * value(S::Coefficient) * value(S::PriceDifference) != 0.0;
}

// Every selection the rules allow, each set as a user would set it (one
// ratio commit per changed row) and calculated.
class Exhaustive
{
public:
    struct Outcome
    {
        double rate;
        double direct;
        double total;
        unsigned paidRows; // bit r: a paid row r with a ratio above 0
    };

    explicit Exhaustive(const Instance &in)
    {
        Assessment a;
        prepare(a, in);
        std::vector<int> rows;
        std::vector<int> ratio;
        for (int r = 0; r < kRowCount; ++r) {
            if (rule(in, r) == 'L')
                continue;
            setSelectedRatio(a, r, CellValue::real(0));
            if (rule(in, r) != 'X') {
                rows.push_back(r);
                ratio.push_back(0);
            }
        }
        while (true) {
            Outcome o{rateOf(a), a.results.cell(R::MainStructure, R::Cost).floatValue(),
                      a.results.cell(R::Totals, R::Cost).floatValue(), 0};
            for (std::size_t k = 0; k < rows.size(); ++k)
                if (ratio[k] > 0 && paid(a, rows[k]))
                    o.paidRows |= 1u << rows[k];
            m_outcomes.push_back(o);
            std::size_t k = 0;
            for (; k < rows.size(); ++k) {
                ratio[k] += in.step;
                if (ratio[k] > capOf(in, rows[k]))
                    ratio[k] = 0;
                setSelectedRatio(a, rows[k], CellValue::real(ratio[k]));
                if (ratio[k] != 0)
                    break;
            }
            if (k == rows.size())
                break;
        }
    }

    double highestRate() const
    {
        double highest = -1e300;
        for (const Outcome &o : m_outcomes)
            highest = std::max(highest, o.rate);
        return highest;
    }

    // The least total cost of a selection reaching the target, if any does.
    std::optional<double> cheapest(double target) const
    {
        std::optional<double> best;
        for (const Outcome &o : m_outcomes)
            if (o.rate >= target && (!best || o.total < *best))
                best = o.total;
        return best;
    }

    // The least direct cost per set of paid rows used, among selections
    // reaching the target.
    std::map<unsigned, double> cheapestPerSet(double target) const
    {
        std::map<unsigned, double> best;
        for (const Outcome &o : m_outcomes) {
            if (o.rate < target)
                continue;
            const auto it = best.find(o.paidRows);
            if (it == best.end() || o.direct < it->second)
                best[o.paidRows] = o.direct;
        }
        return best;
    }

    // The direct costs of the cheapest sets that no smaller set matches.
    std::vector<double> distinctSetCosts(double target, std::size_t count) const
    {
        const std::map<unsigned, double> best = cheapestPerSet(target);
        std::vector<double> costs;
        for (const auto &[set, cost] : best) {
            bool minimal = true;
            for (const auto &[other, otherCost] : best)
                if (other != set && (other & ~set) == 0 && otherCost <= cost)
                    minimal = false;
            if (minimal)
                costs.push_back(cost);
        }
        std::sort(costs.begin(), costs.end());
        costs.resize(std::min(costs.size(), count));
        return costs;
    }

private:
    std::vector<Outcome> m_outcomes;
};

using Sets = std::set<unsigned>;

unsigned usedRows(const SchemeRatios &ratios, const Assessment &a)
{
    unsigned rows = 0;
    for (int r = 0; r < kRowCount; ++r)
        if (ratios[std::size_t(r)].value_or(0.0) > 0.0 && paid(a, r))
            rows |= 1u << r;
    return rows;
}

// Rows scored against their own part total whose total is under 5 % of the
// largest in their category.
bool thin(const Assessment &a, int row)
{
    if (rowDefinition(row).divisor != ScoreDivisor::OwnTotal)
        return false;
    double largest = 0.0;
    for (int r = 0; r < kRowCount; ++r)
        if (rowDefinition(r).category == rowDefinition(row).category)
            largest = std::max(largest, a.statistics.cell(r, S::PartTotal).floatValue());
    return a.statistics.cell(row, S::PartTotal).floatValue() < 0.05 * largest;
}

const Instance kInstances[] = {
    {.name = "four structural rows", .rules = "FFFFLLLLLLL", .step = 10, .target = 30},
    {.name = "free rows go to their cap", .rules = "LFLFLLLFLFL", .step = 10, .target = 40},
    {.name = "locked and excluded rows",
     .rules = "FXXFLFLLFLX",
     .step = 10,
     .target = 50,
     .level = 4},
    {.name = "capped rows",
     .rules = "CLCCLLFLLLL",
     .step = 10,
     .target = 45,
     .cap = 45,
     .level = 1},
    {.name = "unreachable", .rules = "CXCXLXXXXXX", .step = 10, .target = 40, .cap = 50},
    {.name = "unreachable by a hair",
     .rules = "FXFXLXXXXXX",
     .step = 20,
     .targetRatios = {{0, 100}, {2, 100}},
     .nudge = 1},
    {.name = "target exactly a scheme's rate",
     .rules = "FLFFLLFLLLL",
     .step = 10,
     .targetRatios = {{0, 30}, {2, 10}, {3, 40}, {6, 20}}},
    {.name = "target just above a scheme's rate",
     .rules = "FLFFLLFLLLL",
     .step = 10,
     .targetRatios = {{0, 30}, {2, 10}, {3, 40}, {6, 20}},
     .nudge = 1},
    {.name = "the building's own data",
     .rules = "FLFLLFFLFLL",
     .step = 20,
     .target = 35,
     .data = {{0, S::PartTotal, 0.4},
              {2, S::PriceDifference, 1800},
              {3, S::PartTotal, 0.5},
              {5, S::PartTotal, 0.3},
              {6, S::PartTotal, 0.9},
              {8, S::PriceDifference, 0}}},
    // Three rows with the same rate per cost (0.3 points a percent for ¥1,
    // 0.075 for ¥0.25, 0.15 for ¥0.5) and costs exact in binary: many
    // schemes cost exactly ¥100; the one with fewer rows must win.
    {.name = "rows alike in rate per cost",
     .rules = "CLFFLLLLLLL",
     .step = 10,
     .target = 30,
     .cap = 50,
     .data = {{0, S::PartTotal, 1},
              {0, S::PriceDifference, 100},
              {2, S::PartTotal, 0.25},
              {2, S::Coefficient, 1},
              {2, S::PriceDifference, 100},
              {3, S::PartTotal, 0.5},
              {3, S::Coefficient, 1},
              {3, S::PriceDifference, 100}}},
    {.name = "a thin row", .rules = "FFLFLLLLLLL", .step = 10, .target = 50, .level = 1},
    {.name = "steps of 25", .rules = "FFFFLFFLLLL", .step = 25, .target = 60},
    {.name = "target 0", .rules = "FFFFLLLLLLL", .step = 10, .target = 0},
    {.name = "fit-out rows with the rest locked",
     .rules = "LLLLLLLFFFF",
     .step = 10,
     .target = 45,
     .level = 3},
};

class AgainstExhaustiveSearch : public ::testing::TestWithParam<Instance>
{
};

TEST_P(AgainstExhaustiveSearch, CheapestAndAlternatives)
{
    const Instance &in = GetParam();
    Assessment a;
    prepare(a, in);
    const double target = targetOf(in);
    Optimiser optimiser(a, limitsOf(in));
    const OptimiserResult result = optimiser.optimise(target);
    const Exhaustive all(in);

    // The rate with every row at its cap may differ from the best selection
    // by the currency rounding of the scores only.
    EXPECT_NEAR(result.highestRate, all.highestRate(), 2e-4);
    const std::optional<double> cheapest = all.cheapest(target);
    ASSERT_EQ(result.reachable(), cheapest.has_value());
    if (!cheapest)
        return;
    EXPECT_EQ(result.schemes.front().totalCost, *cheapest);

    std::vector<double> offered;
    Sets sets;
    for (const RatedScheme &scheme : result.schemes) {
        offered.push_back(scheme.directCost);
        EXPECT_TRUE(sets.insert(usedRows(scheme.ratios, a)).second) << "two schemes, same rows";
        // Recomputed as a user would enter it, the scheme gives its figures.
        Assessment check;
        prepare(check, in);
        for (int r = 0; r < kRowCount; ++r) {
            const std::optional<double> &ratio = scheme.ratios[std::size_t(r)];
            setSelectedRatio(check, r, ratio ? CellValue::real(*ratio) : CellValue());
        }
        EXPECT_GE(rateOf(check), target);
        EXPECT_EQ(rateOf(check), scheme.rate);
        EXPECT_EQ(check.results.cell(R::Totals, R::Cost).floatValue(), scheme.totalCost);
        for (int r = 0; r < kRowCount; ++r) {
            SCOPED_TRACE(r);
            const CellValue &now = a.selection.cell(r, Sel::Ratio);
            const std::optional<double> &ratio = scheme.ratios[std::size_t(r)];
            switch (rule(in, r)) {
            case 'L':
                ASSERT_EQ(ratio.has_value(), !now.isNull());
                if (ratio) {
                    EXPECT_EQ(*ratio, now.floatValue());
                }
                break;
            case 'X':
                EXPECT_EQ(ratio, 0.0);
                break;
            default:
                ASSERT_TRUE(ratio.has_value());
                EXPECT_EQ(std::fmod(*ratio, in.step), 0.0);
                EXPECT_LE(*ratio, capOf(in, r));
            }
        }
    }
    EXPECT_TRUE(std::is_sorted(offered.begin(), offered.end()));
    EXPECT_EQ(offered, all.distinctSetCosts(target, 5));

    // Thin rows of the cheapest scheme, and the cheapest scheme without them.
    unsigned thinRows = 0;
    for (int r = 0; r < kRowCount; ++r)
        if (rule(in, r) != 'L' && thin(a, r) &&
            result.schemes.front().ratios[std::size_t(r)].value_or(0) > 0)
            thinRows |= 1u << r;
    unsigned reported = 0;
    for (const ThinRow &t : result.thinRows)
        reported |= 1u << t.row;
    EXPECT_EQ(reported, thinRows);
    std::optional<double> without;
    for (const auto &[set, cost] : all.cheapestPerSet(target))
        if ((set & thinRows) == 0 && (!without || cost < *without))
            without = cost;
    ASSERT_EQ(result.withoutThinRows.has_value(), thinRows != 0 && without.has_value());
    if (result.withoutThinRows) {
        EXPECT_EQ(result.withoutThinRows->directCost, *without);
        EXPECT_EQ(usedRows(result.withoutThinRows->ratios, a) & thinRows, 0u);
    }
}

// The frontier: each point the cheapest selection for a target at its own
// rate, rates rising and costs never falling, from target 0 to the highest.
TEST_P(AgainstExhaustiveSearch, Frontier)
{
    const Instance &in = GetParam();
    Assessment a;
    prepare(a, in);
    Optimiser optimiser(a, limitsOf(in));
    const std::vector<RatedScheme> frontier = optimiser.frontier(40);
    const Exhaustive all(in);
    ASSERT_FALSE(frontier.empty());
    EXPECT_EQ(frontier.front().totalCost, all.cheapest(0.0).value_or(kNoTarget));
    EXPECT_EQ(frontier.back().rate, optimiser.highestRate());
    for (std::size_t k = 0; k < frontier.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(frontier[k].totalCost, all.cheapest(frontier[k].rate).value_or(kNoTarget));
        if (k > 0) {
            EXPECT_GT(frontier[k].rate, frontier[k - 1].rate);
            EXPECT_GE(frontier[k].totalCost, frontier[k - 1].totalCost);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Instances, AgainstExhaustiveSearch, ::testing::ValuesIn(kInstances),
                         [](const ::testing::TestParamInfo<Instance> &info) {
                             std::string name = info.param.name;
                             for (char &c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

class OptimiserBuiltIn : public AssessmentTest
{
};

// Worked by hand from the built-in slopes (rate points and direct cost per
// percent): 全装修 and 干式工法楼地面 cost nothing and give 8.75 + 7.5; 柱
// gives 0.3 a percent for ¥0.0269739, so 100 % adds 30 for ¥2.69739. The
// missing 3.75 come cheapest from 水平板类构件, 0.15 a percent for
// ¥1.559479672: 25 %, ¥38.9869918. Rate 50, direct ¥41.6843818, total +70.
TEST_F(OptimiserBuiltIn, TargetFifty)
{
    Optimiser optimiser(a, OptimiserLimits{});
    const OptimiserResult result = optimiser.optimise(kDefaultTarget);
    ASSERT_TRUE(result.reachable());
    const RatedScheme &best = result.schemes.front();
    const SchemeRatios expected = {0.0, 100.0, 0.0, 25.0,  std::nullopt, 0.0,
                                   0.0, 100.0, 0.0, 100.0, 0.0};
    EXPECT_EQ(best.ratios, expected);
    EXPECT_EQ(best.rate, 50.0);
    EXPECT_NEAR(best.directCost, 41.6843818, 1e-9);
    EXPECT_NEAR(best.totalCost, 111.6843818, 1e-9);
    EXPECT_EQ(result.freeRows, (std::vector<int>{7, 9}));
    EXPECT_EQ(result.schemes.size(), 5u);
    // Every row at 100 %: Z1 = 0.6 (100 + 100 + 25) + 0.3 × 100 = 165,
    // Z2 = Z3 = 100; 0.5 × 165 + 25 + 25.
    EXPECT_EQ(result.highestRate, 132.5);

    // 柱's part total 0.001 is 0.11 % of 水平板类构件's 0.92.
    ASSERT_EQ(result.thinRows.size(), 1u);
    EXPECT_EQ(result.thinRows[0].row, 1);
    EXPECT_NEAR(result.thinRows[0].ratePoints, 30.0, 1e-12);
    EXPECT_NEAR(result.thinRows[0].directCost, 2.69739, 1e-12);
    EXPECT_EQ(result.thinRows[0].categoryLargest, 0.92);
    // Without it: 水平板类构件 100 % (15 points, ¥155.9479672), then 18.75
    // points from 剪力墙 at 0.3 a percent: 62 % (¥275.943) and 2 % of
    // 水平梁类构件 (0.15 points, ¥2.6185293) beat 63 % of 剪力墙 (¥280.39).
    ASSERT_TRUE(result.withoutThinRows);
    const SchemeRatios without = {62.0, 0.0,   2.0, 100.0, std::nullopt, 0.0,
                                  0.0,  100.0, 0.0, 100.0, 0.0};
    EXPECT_EQ(result.withoutThinRows->ratios, without);
    EXPECT_NEAR(result.withoutThinRows->totalCost, 504.5094935, 1e-9);

    // Excluding the thin row gives that same scheme as the cheapest.
    OptimiserLimits limits;
    limits.rows[1].rule = RowRule::Excluded;
    Optimiser excluded(a, limits);
    EXPECT_EQ(excluded.cheapest(kDefaultTarget)->ratios, without);
}

TEST_F(OptimiserBuiltIn, LevelsAreTheRecommendedSchemes)
{
    Optimiser optimiser(a, OptimiserLimits{});
    const auto levels = optimiser.levels();
    for (int level = 0; level < kLevelCount; ++level) {
        SCOPED_TRACE(level);
        Assessment chosen;
        chosen.nullConversion = NullConversion::Lenient;
        ApplyRecommendedLevel(chosen, level);
        EXPECT_EQ(levels[std::size_t(level)].rate, rateOf(chosen));
        EXPECT_EQ(levels[std::size_t(level)].totalCost,
                  chosen.results.cell(R::Totals, R::Cost).floatValue());
    }
    // The only level reaching 50 % costs ¥680.30921324500 + 70.
    EXPECT_NEAR(levels[5].totalCost, 750.309213245, 1e-9);
    // Working out the optimiser's scheme leaves the assessment as it was.
    EXPECT_TRUE(sel(0, Sel::Ratio).isNull());
}

TEST_F(OptimiserBuiltIn, RowsWithoutEffectKeepTheirCell)
{
    // 支撑类构件 has no score and no part total: neither rate nor cost.
    setSelectedRatio(a, 4, CellValue::real(30));
    Optimiser optimiser(a, OptimiserLimits{});
    EXPECT_EQ(optimiser.cheapest(40)->ratios[4], 30.0);
    setSelectedRatio(a, 4, CellValue());
    Optimiser empty(a, OptimiserLimits{});
    EXPECT_EQ(empty.cheapest(40)->ratios[4], std::nullopt);
}

TEST_F(OptimiserBuiltIn, ChangedRowsCountEmptyAsZero)
{
    ApplyRecommendedLevel(a, 4); // 6, 0, 0, 85, 0, 0, 95, 100, 0, 100, 0
    setSelectedRatio(a, 5, CellValue());
    SchemeRatios ratios = {6.0, 0.0, 10.0, 85.0, 0.0, 0.0, 95.0, 100.0, 0.0, std::nullopt, 0.0};
    EXPECT_EQ(changedRows(a, ratios), (std::vector<int>{2, 9}));
}

TEST_F(OptimiserBuiltIn, ReportNamesTheSchemeAndTheThinRow)
{
    Optimiser optimiser(a, OptimiserLimits{});
    const OptimiserResult result = optimiser.optimise(kDefaultTarget);
    const std::string text = optimiserTextReport(a, result);
    for (const char *part :
         {"目标预制装配率 50.00%", "全装修、干式工法楼地面",
          "最低成本方案：预制装配率 50.00%（余量 0.00%），直接成本增量 ¥41.68/㎡，合计成本增量 "
          "¥111.68/㎡",
          "柱(m³或m) 100%，水平板类构件(㎡) 25%", "柱(m³或m) 空→100%", "0.001", "¥504.51/㎡"})
        EXPECT_NE(text.find(part), std::string::npos) << part;
    const std::string json = optimiserJsonReport(a, result);
    for (const char *part : {"\"target\": 50", "\"reachable\": true", "\"freeRows\": [7, 9]",
                             "\"ratios\": [0, 100, 0, 25, null, 0, 0, 100, 0, 100, 0], \"rate\": "
                             "50, \"margin\": 0",
                             "\"changedRows\": [1, 3, 7, 9]", "\"row\": 1"})
        EXPECT_NE(json.find(part), std::string::npos) << part;

    OptimiserLimits none;
    for (RowLimit &limit : none.rows)
        limit.rule = RowRule::Excluded;
    Optimiser nothing(a, none);
    const OptimiserResult unreachable = nothing.optimise(10);
    EXPECT_FALSE(unreachable.reachable());
    EXPECT_EQ(unreachable.highestRate, 0.0);
    EXPECT_NE(optimiserTextReport(a, unreachable).find("达不到"), std::string::npos);
    EXPECT_NE(optimiserJsonReport(a, unreachable).find("\"reachable\": false"), std::string::npos);
}

} // namespace
