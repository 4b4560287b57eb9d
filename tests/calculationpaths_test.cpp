// The typed way of the calculation against the generic way, its reference:
// random scripts of user actions run on two assessments that differ only in
// the way they calculate. After every action each cell must be the same, kind
// and bits, and an action that fails must fail with the same error after the
// same writes.
#include "assessmentfixture.h"
#include "calculationerror.h"
#include "project.h"
#include "recalculate.h"
#include "scheme.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <sstream>
#include <string>

using namespace tessora;
using S = StatisticsTable;
using R = ResultsTable;

namespace {

using Rng = std::mt19937_64;

int pick(Rng &rng, int n)
{
    return static_cast<int>(rng() % static_cast<std::uint64_t>(n));
}

std::string describe(const CellValue &v)
{
    std::ostringstream out;
    out.precision(17);
    switch (v.kind()) {
    case CellValue::Kind::Null:
        return "null";
    case CellValue::Kind::Boolean:
        return v.booleanValue() ? "true" : "false";
    case CellValue::Kind::Integer:
        return std::to_string(v.integerValue());
    case CellValue::Kind::Float:
        out << v.floatValue();
        return out.str();
    default:
        out << "kind " << static_cast<int>(v.kind());
        return out.str();
    }
}

// The first cell in which two assessments differ, or nothing.
std::optional<std::string> firstDifference(const Assessment &x, const Assessment &y)
{
    const std::pair<const char *, const Table *> tables[][2] = {
        {{"statistics", &x.statistics}, {"", &y.statistics}},
        {{"selection", &x.selection}, {"", &y.selection}},
        {{"results", &x.results}, {"", &y.results}},
    };
    for (const auto &[p, q] : tables) {
        for (int r = 0; r < p.second->rowCount(); ++r)
            for (int i = 0; i < p.second->itemCount(); ++i)
                if (!p.second->cell(r, i).isIdenticalTo(q.second->cell(r, i)))
                    return std::string(p.first) + " (" + std::to_string(r) + ", " +
                           std::to_string(i) + "): " + describe(p.second->cell(r, i)) + " / " +
                           describe(q.second->cell(r, i));
    }
    return std::nullopt;
}

// A ratio as users type them, and some no user can type.
CellValue randomRatio(Rng &rng)
{
    switch (pick(rng, 20)) {
    case 0:
        return {};
    case 1:
        return CellValue::real(-static_cast<double>(pick(rng, 10001)) / 100.0);
    case 2:
        return CellValue::real(100.0 + static_cast<double>(pick(rng, 100000)) / 10.0);
    case 3:
        return CellValue::real(pick(rng, 2) == 0 ? DBL_TRUE_MIN : 1e-300);
    case 4:
        return CellValue::real(pick(rng, 2) == 0 ? 1e300 : DBL_MAX);
    case 5:
    case 6:
    case 7:
    case 8:
        return CellValue::real(static_cast<double>(pick(rng, 100001)) / 1000.0);
    default:
        return CellValue::integer(pick(rng, 101));
    }
}

// A part total, coefficient, price or weight: the built-in value, a zero
// total, a building's own figure, and values that overflow, underflow or are
// not numbers.
double randomData(Rng &rng, double builtIn)
{
    switch (pick(rng, 24)) {
    case 0:
    case 1:
    case 2:
        return 0.0;
    case 3:
        return -0.0;
    case 4:
        return 1e150;
    case 5:
        return pick(rng, 2) == 0 ? 1e300 : DBL_MAX;
    case 6:
        return std::numeric_limits<double>::quiet_NaN();
    case 7:
        return pick(rng, 2) == 0 ? HUGE_VAL : -HUGE_VAL;
    case 8:
        return pick(rng, 2) == 0 ? DBL_TRUE_MIN : DBL_MIN;
    case 9:
        return -static_cast<double>(pick(rng, 100000)) / 1000.0;
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
        return builtIn;
    default:
        return static_cast<double>(rng() % 100'000'000) / 1000.0;
    }
}

// One user action, or a write the window never makes: into the weights, or
// into a computed cell, which the next calculation must set right whatever
// it remembers of its last results.
struct Action
{
    std::string text;
    std::function<void(Assessment &)> apply;
};

Action randomAction(Rng &rng)
{
    const int row = pick(rng, kRowCount);
    switch (pick(rng, 13)) {
    case 0:
    case 1: {
        const int level = pick(rng, 10) == 0 ? pick(rng, 9) - 1 : pick(rng, kLevelCount);
        return {"level " + std::to_string(level),
                [level](Assessment &a) { ApplyRecommendedLevel(a, level); }};
    }
    case 2:
    case 3: {
        const bool on = pick(rng, 2) == 0;
        return {(on ? "tick " : "untick ") + std::to_string(row),
                [row, on](Assessment &a) { setItemEnabled(a, row, on); }};
    }
    case 4:
    case 5:
    case 6: {
        const CellValue ratio = randomRatio(rng);
        return {"set " + std::to_string(row) + " " + describe(ratio),
                [row, ratio](Assessment &a) { setSelectedRatio(a, row, ratio); }};
    }
    case 7:
    case 8: {
        const int item =
            std::array{S::PartTotal, S::Coefficient, S::PriceDifference}[std::size_t(pick(rng, 3))];
        const double value = randomData(rng, builtInValue(row, item));
        std::ostringstream text;
        text.precision(17);
        text << "data " << row << " " << item << " " << value;
        return {text.str(),
                [row, item, value](Assessment &a) { setDataValue(a, row, item, value); }};
    }
    case 9: {
        const int category = pick(rng, kCategoryCount);
        const bool empty = pick(rng, 8) == 0;
        const double weight =
            randomData(rng, categoryDefinition(static_cast<Category>(category)).initialWeight);
        std::ostringstream text;
        text.precision(17);
        text << "weight " << category << " "
             << (empty ? std::string("null") : std::to_string(weight));
        return {text.str(), [category, empty, weight](Assessment &a) {
                    a.results.setCell(category, R::Weight,
                                      empty ? CellValue() : CellValue::real(weight));
                    Recalculate(a);
                }};
    }
    case 10:
        return {"restore data", [](Assessment &a) { restoreBuiltInData(a); }};
    case 11: {
        const bool results = pick(rng, 2) == 0;
        const int item =
            results ? std::array<int, 3>{R::Score, R::Weighted, R::Cost}[std::size_t(pick(rng, 3))]
                    : std::array<int, 5>{S::Usage, S::Score, S::WorkQuantity, S::Increment,
                                         S::Implemented}[std::size_t(pick(rng, 5))];
        const int at = results ? pick(rng, R::RowCount) : row;
        const CellValue value = !results && item == S::Implemented
                                    ? CellValue::boolean(pick(rng, 2) == 0)
                                : pick(rng, 4) == 0 ? CellValue()
                                                    : CellValue::real(pick(rng, 1000) / 8.0);
        return {
            std::string(results ? "poke results " : "poke statistics ") + std::to_string(at) + " " +
                std::to_string(item) + " " + describe(value),
            [results, at, item, value](Assessment &a) {
                (results ? static_cast<Table &>(a.results) : a.statistics).setCell(at, item, value);
            }};
    }
    default:
        return {"recalculate", [](Assessment &a) { Recalculate(a); }};
    }
}

// The error an action raised, as kind and message; empty when none.
std::optional<std::string> outcomeOf(const Action &action, Assessment &a)
{
    try {
        action.apply(a);
        return std::nullopt;
    } catch (const CalculationError &e) {
        return std::to_string(static_cast<int>(e.kind())) + " " + e.what();
    }
}

TEST(CalculationPaths, RandomScriptsGiveTheSameCellsAndErrors)
{
    constexpr int kScripts = 2000;
    constexpr int kSteps = 30;
    Rng rng(20261213);
    int errors = 0;
    int typedRuns = 0;
    int recalculations = 0;
    for (int script = 0; script < kScripts; ++script) {
        Assessment typed;
        Assessment generic;
        // The window converts leniently; the calculation never needs to.
        typed.nullConversion = generic.nullConversion =
            script % 4 == 0 ? NullConversion::Strict : NullConversion::Lenient;
        generic.calculationPath = CalculationPath::Generic;
        std::string history;
        for (int step = 0; step < kSteps; ++step) {
            const Action action = randomAction(rng);
            history += action.text + "; ";
            const auto typedOutcome = outcomeOf(action, typed);
            const auto genericOutcome = outcomeOf(action, generic);
            errors += typedOutcome ? 1 : 0;
            ASSERT_EQ(typedOutcome, genericOutcome) << history;
            const auto difference = firstDifference(typed, generic);
            ASSERT_FALSE(difference) << *difference << " after " << history;
            // How often the typed way takes the calculation itself; after an
            // error the data still overflows, and the generic way raises it.
            if (step % 5 == 4) {
                ++recalculations;
                std::optional<CalculationPath> path;
                const Action again{"recalculate",
                                   [&path](Assessment &a) { path = Recalculate(a); }};
                const auto typedAgain = outcomeOf(again, typed);
                typedRuns += path == CalculationPath::Typed ? 1 : 0;
                ASSERT_EQ(typedAgain, outcomeOf(again, generic)) << history;
                const auto differenceAgain = firstDifference(typed, generic);
                ASSERT_FALSE(differenceAgain) << *differenceAgain << " after " << history;
            }
        }
    }
    std::printf("[ paths ] %d scripts of %d actions, %d errors, typed way in %d of %d "
                "recalculations\n",
                kScripts, kSteps, errors, typedRuns, recalculations);
    // The scripts reach errors, and mostly the typed way: both are compared.
    EXPECT_GT(errors, kScripts / 10);
    EXPECT_GT(typedRuns, recalculations / 4);
    EXPECT_LT(typedRuns, recalculations);
}

// The typed way's own edge: an error raised part-way leaves exactly the cells
// the generic way writes before raising it.
TEST(CalculationPaths, AnErrorLeavesTheSameCellsWritten)
{
    const struct
    {
        const char *name;
        std::function<void(Assessment &)> overflow;
    } cases[] = {
        {"workQuantity",
         [](Assessment &a) {
             setDataValue(a, 0, S::PartTotal, 1e5);
             setDataValue(a, 0, S::Coefficient, DBL_MAX);
         }},
        {"increment",
         [](Assessment &a) {
             setDataValue(a, 0, S::PartTotal, 1e5);
             setDataValue(a, 0, S::PriceDifference, DBL_MAX);
         }},
        {"currencyScore", [](Assessment &a) { setSelectedRatio(a, 7, CellValue::real(1e300)); }},
        {"weightedScore",
         [](Assessment &a) {
             a.results.setCell(R::MainStructure, R::Weight, CellValue::real(DBL_MAX));
             Recalculate(a);
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Assessment typed;
        Assessment generic;
        generic.calculationPath = CalculationPath::Generic;
        for (Assessment *a : {&typed, &generic}) {
            a->nullConversion = NullConversion::Lenient;
            ApplyRecommendedLevel(*a, 4);
            try {
                c.overflow(*a);
                ADD_FAILURE() << "no error";
            } catch (const CalculationError &e) {
                EXPECT_EQ(e.kind(), CalculationError::Kind::Overflow);
            }
        }
        const auto difference = firstDifference(typed, generic);
        EXPECT_FALSE(difference) << *difference;
    }
}

} // namespace
