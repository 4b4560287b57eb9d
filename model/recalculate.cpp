#include "recalculate.h"

#include "assessment.h"
#include "calculationerror.h"
#include "extendedarithmetic.h"
#include "rowdefinitions.h"
#include "typedoutputs.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <optional>
#include <type_traits>
#include <utility>

// Inlines every call it can into the function it marks.
#if defined(__GNUC__)
#define TESSORA_INLINE_CALLS [[gnu::flatten]]
#else
#define TESSORA_INLINE_CALLS
#endif

namespace tessora {
namespace {

using S = StatisticsTable;
using R = ResultsTable;

// The weights of the flagged sums, as extended constants (0.6 for Z1). Made
// when the program starts, so that reading one needs no guard.
const std::array<Extended, kCategoryCount> kFlaggedWeights = [] {
    std::array<Extended, kCategoryCount> w{};
    for (int c = 0; c < kCategoryCount; ++c) {
        const CategoryDefinition &definition = categoryDefinition(static_cast<Category>(c));
        if (definition.flaggedWeightDenominator != 0)
            w[static_cast<std::size_t>(c)] = Extended::nearestQuotient(
                definition.flaggedWeightNumerator, definition.flaggedWeightDenominator);
    }
    return w;
}();

const Extended &flaggedWeight(Category category)
{
    return kFlaggedWeights[static_cast<std::size_t>(categoryIndex(category))];
}

// The generic way: every step on cell values, as the formulas read.
namespace generic {

// A running sum of float terms. An empty (null) term adds nothing: one empty
// row must not wipe out the rows that are filled in.
double addTerm(double sum, const CellValue &term, NullConversion nulls)
{
    if (term.isNull())
        return sum;
    return (CellValue::real(sum) + term).toFloat(nulls);
}

// A currency-weighted score; an empty score contributes a zero of the same kind
// so the currency rounding of the sum stays as it is.
CellValue weightedScore(std::int64_t weightCount, const CellValue &score)
{
    const CellValue product = CellValue::currencyCount(weightCount) * score;
    return product.isNull() ? CellValue::currencyCount(0) : product;
}

void writeCategory(ResultsTable &results, int row, double z)
{
    results.setCell(row, R::Score, CellValue::real(z));
    results.setCell(row, R::Weighted, CellValue::real(z) * results.cell(row, R::Weight));
}

CellValue scoreConstant(const RowDefinition &row)
{
    return row.integerConstant ? CellValue::integer(row.scoreConstant)
                               : CellValue::real(row.scoreConstant);
}

// The divisor of a row's score: its own part total, or the part totals of
// its category's shared-total rows added in row order.
CellValue scoreDivisor(const StatisticsTable &st, int r)
{
    const RowDefinition &row = rowDefinition(r);
    if (row.divisor == ScoreDivisor::OwnTotal)
        return st.cell(r, S::PartTotal);
    CellValue total;
    bool first = true;
    for (int k = 0; k < kRowCount; ++k) {
        const RowDefinition &other = rowDefinition(k);
        if (other.category != row.category || other.divisor != ScoreDivisor::SharedTotal)
            continue;
        total = first ? st.cell(k, S::PartTotal) : total + st.cell(k, S::PartTotal);
        first = false;
    }
    return total;
}

// A category score: the implemented scores of its flagged rows summed as
// doubles (times the category's extended weight, if any), plus its
// currency-weighted scores; with any currency term the sum is a currency
// value, so it comes out a multiple of 0.0001.
double categoryScore(const StatisticsTable &st, Category category, NullConversion nulls)
{
    double sum = 0.0;
    bool flagged = false;
    bool currency = false;
    for (int r = 0; r < kRowCount; ++r) {
        const RowDefinition &row = rowDefinition(r);
        if (row.category != category)
            continue;
        flagged = flagged || row.entry == CategoryEntry::Flagged;
        currency = currency || row.entry == CategoryEntry::CurrencyWeight;
        if (row.entry == CategoryEntry::Flagged && st.cell(r, S::Implemented).toBoolean(nulls))
            sum = addTerm(sum, st.cell(r, S::Score), nulls);
    }
    if (categoryDefinition(category).flaggedWeightDenominator != 0)
        sum = x87::multiply(flaggedWeight(category), sum);
    if (!currency)
        return sum;
    CellValue total = CellValue::currencyCount(0);
    if (flagged)
        total = total + CellValue::real(sum);
    for (int r = 0; r < kRowCount; ++r) {
        const RowDefinition &row = rowDefinition(r);
        if (row.category == category && row.entry == CategoryEntry::CurrencyWeight)
            total = total + weightedScore(row.currencyWeight, st.cell(r, S::Score));
    }
    return total.toFloat(nulls);
}

void recalculate(Assessment &assessment)
{
    StatisticsTable &st = assessment.statistics;
    ResultsTable &results = assessment.results;
    const NullConversion nulls = assessment.nullConversion;

    const CellValue hundred = CellValue::integer(definitions::kPercent);
    const int rows = st.rowCount();

    // Usage: the product first, then the division.
    for (int r = 0; r < rows; ++r)
        st.setCell(r, S::Usage, st.cell(r, S::Ratio) * st.cell(r, S::PartTotal) / hundred);

    // Item scores Q: constant x usage / divisor, in row order. A row without a
    // score keeps what its cell holds.
    for (int r = 0; r < kRowCount; ++r) {
        const RowDefinition &row = rowDefinition(r);
        if (row.divisor == ScoreDivisor::None)
            continue;
        // A building's own data may have a zero total: its score stays empty
        // and adds nothing to its category, like an empty ratio.
        const CellValue divisor = scoreDivisor(st, r);
        const bool zero = divisor.isNumber() && divisor.toFloat(nulls) == 0.0;
        st.setCell(r, S::Score,
                   zero ? CellValue() : scoreConstant(row) * st.cell(r, S::Usage) / divisor);
    }

    // Costs and implemented flags.
    const CellValue zero = CellValue::integer(0);
    for (int r = 0; r < rows; ++r) {
        st.setCell(r, S::WorkQuantity, st.cell(r, S::Usage) * st.cell(r, S::Coefficient));
        st.setCell(r, S::Increment, st.cell(r, S::WorkQuantity) * st.cell(r, S::PriceDifference));
        st.setCell(r, S::Implemented, CellValue::boolean(greaterThan(st.cell(r, S::Ratio), zero)));
    }

    // Z1, Z2, Z3 and the weighted scores.
    for (int c = 0; c < kCategoryCount; ++c) {
        const auto category = static_cast<Category>(c);
        writeCategory(results, R::categoryRow(category), categoryScore(st, category, nulls));
    }

    // The precast assembly rate.
    results.setCell(R::Totals, R::Weighted,
                    results.cell(R::MainStructure, R::Weighted) +
                        results.cell(R::Envelope, R::Weighted) +
                        results.cell(R::FitOut, R::Weighted));

    // Cost increments.
    double sum = 0.0;
    for (int r = 0; r < kRowCount; ++r) {
        if (st.cell(r, S::Implemented).toBoolean(nulls))
            sum = addTerm(sum, st.cell(r, S::Increment), nulls);
    }
    results.setCell(R::MainStructure, R::Cost, CellValue::real(sum));
    const CellValue lumpSum = CellValue::integer(sum > 0.0 ? definitions::kLumpSum : 0);
    results.setCell(R::Envelope, R::Cost, lumpSum);
    results.setCell(R::FitOut, R::Cost, lumpSum);
    results.setCell(R::Totals, R::Cost,
                    CellValue::real(sum) + results.cell(R::Envelope, R::Cost) +
                        results.cell(R::FitOut, R::Cost));
}

} // namespace generic

// The typed way: the same operations on doubles and currency counts. Every
// input is null or a finite double, so every intermediate is too (an operation
// that would leave the doubles raises its error instead). Null is carried as
// NaN, which nothing else here can be, and NaN spreads through arithmetic as
// null spreads through cell values. Each x87 operation gets the operands it
// gets on the generic way, so each result has the same bits. All is computed
// before any cell is written: should an operation raise an error, nothing has
// been written, and the generic way runs instead and raises it after the same
// writes as always. Writes that would not change a cell are skipped.
//
// The row definitions are known at compile time, so the code for each row is
// generated from it: no branch on what a row is, no loop over rows that do
// not take part in a sum.
namespace typed {

constexpr double kNull = std::numeric_limits<double>::quiet_NaN();
constexpr std::uint64_t kExponentMask = std::uint64_t{0x7ff} << 52;

bool isNull(double x)
{
    return x != x;
}

std::optional<double> cellContent(double x)
{
    return isNull(x) ? std::nullopt : std::optional<double>(x);
}

// Calls f(std::integral_constant<int, I>()) for I = 0 to N - 1, in order.
template <int N, class F> void forEach(F &&f)
{
    [&]<int... I>(std::integer_sequence<int, I...>)
    {
        (f(std::integral_constant<int, I>()), ...);
    }
    (std::make_integer_sequence<int, N>());
}

// What the typed way has seen of its inputs: whether one was of another kind
// than null or float, and the largest float bits shifted past the sign, which
// show whether one was infinite or NaN.
struct InputCheck
{
    bool otherKind = false;
    std::uint64_t top = 0;

    bool passed() const { return !otherKind && top < (kExponentMask << 1); }
};

// An input the typed way takes: null or a finite float.
double read(const CellValue &cell, InputCheck &check)
{
    if (const double *x = cell.floatIf()) {
        check.top = std::max(check.top, std::bit_cast<std::uint64_t>(*x) << 1);
        return *x;
    }
    check.otherKind |= !cell.isNull();
    return kNull;
}

// Zero or null, by the bits: the doubles whose magnitude is 0 or NaN.
bool isZeroOrNull(double x)
{
    return (std::bit_cast<std::uint64_t>(x) << 1) - 1 >= (kExponentMask << 1) - 1;
}

// The x87 operations on finite operands or null. A null operand gives null,
// as on the generic way; a zero operand the hardware's result, as the long
// way would at once.
double multiply(double a, double b)
{
    if (isZeroOrNull(a) || isZeroOrNull(b))
        return a * b;
    return x87::multiply(a, b);
}
double divide(double a, double b) // b is not zero
{
    if (isZeroOrNull(a) || isNull(b))
        return a / b;
    return x87::divide(a, b);
}
double add(double a, double b)
{
    if (isZeroOrNull(a) || isZeroOrNull(b))
        return a + b;
    return x87::add(a, b);
}

// The same bits: a result that equals what a cell was given last time.
bool sameBits(double a, double b)
{
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}
bool sameBits(bool a, bool b)
{
    return a == b;
}
// The same for a whole column, in one pass without a branch per cell.
template <std::size_t N>
bool sameBits(const std::array<double, N> &a, const std::array<double, N> &b)
{
    std::uint64_t difference = 0;
    for (std::size_t i = 0; i < N; ++i)
        difference |= std::bit_cast<std::uint64_t>(a[i]) ^ std::bit_cast<std::uint64_t>(b[i]);
    return difference == 0;
}
template <std::size_t N> bool sameBits(const std::array<bool, N> &a, const std::array<bool, N> &b)
{
    return a == b;
}

struct Calculation
{
    explicit Calculation(TypedOutputs::Cells &results) : out(results) {}

    // Where the results go: not the last results, which they are compared with.
    TypedOutputs::Cells &out;
    std::array<double, kRowCount> ratio, total, coefficient, price;
    std::array<double, R::RowCount> weight;

    // False when an input is neither null nor a finite float.
    TESSORA_INLINE_CALLS bool read(const StatisticsTable &st, const ResultsTable &results)
    {
        InputCheck check;
        forEach<kRowCount>([&](auto r) {
            const CellValue *cells = st.rowCells(r);
            ratio[r] = typed::read(cells[S::Ratio], check);
            total[r] = typed::read(cells[S::PartTotal], check);
            coefficient[r] = typed::read(cells[S::Coefficient], check);
            price[r] = typed::read(cells[S::PriceDifference], check);
            // A row without a divisor keeps its score; it is read only if counted.
            constexpr const RowDefinition &definition = rowDefinition(r);
            if constexpr (definition.divisor == ScoreDivisor::None &&
                          definition.entry != CategoryEntry::None)
                out.score[r] = typed::read(cells[S::Score], check);
            else
                out.score[r] = kNull;
        });
        forEach<kCategoryCount>([&](auto c) {
            constexpr int row = R::categoryRow(static_cast<Category>(c()));
            weight[row] = typed::read(results.rowCells(row)[R::Weight], check);
        });
        return check.passed();
    }

    // The part totals of a category's shared-total rows added in row order.
    template <Category category> double sharedTotal() const
    {
        double sum = kNull;
        bool first = true;
        forEach<kRowCount>([&](auto k) {
            constexpr const RowDefinition &definition = rowDefinition(k);
            if constexpr (definition.category == category &&
                          definition.divisor == ScoreDivisor::SharedTotal) {
                sum = first ? total[k] : add(sum, total[k]);
                first = false;
            }
        });
        return sum;
    }

    template <Category category> double categoryScore() const
    {
        constexpr auto counts = [](CategoryEntry entry) {
            int n = 0;
            for (const RowDefinition &definition : definitions::kRows)
                n += definition.category == category && definition.entry == entry ? 1 : 0;
            return n;
        };
        double sum = 0.0;
        forEach<kRowCount>([&](auto r) {
            constexpr const RowDefinition &definition = rowDefinition(r);
            if constexpr (definition.category == category &&
                          definition.entry == CategoryEntry::Flagged) {
                if (out.implemented[r] && !isNull(out.score[r]))
                    sum = add(sum, out.score[r]);
            }
        });
        if constexpr (categoryDefinition(category).flaggedWeightDenominator != 0)
            sum = x87::multiply(flaggedWeight(category), sum);
        if constexpr (counts(CategoryEntry::CurrencyWeight) == 0) {
            return sum;
        } else {
            std::int64_t total = 0;
            if constexpr (counts(CategoryEntry::Flagged) > 0)
                total = x87::addCurrency(total, x87::toCurrency(sum));
            forEach<kRowCount>([&](auto r) {
                constexpr const RowDefinition &definition = rowDefinition(r);
                if constexpr (definition.category == category &&
                              definition.entry == CategoryEntry::CurrencyWeight) {
                    const double q = out.score[r];
                    total = x87::addCurrency(
                        total, isNull(q) ? 0 : x87::multiplyCurrency(definition.currencyWeight, q));
                }
            });
            return x87::currencyToDouble(total);
        }
    }

    // Step by step over all rows, so the divisions of different rows overlap;
    // the small operations are inlined everywhere they are called.
    TESSORA_INLINE_CALLS void compute()
    {
        // Usage: the product first, then the division.
        for (std::size_t r = 0; r < kRowCount; ++r)
            out.usage[r] = multiply(ratio[r], total[r]);
        for (std::size_t r = 0; r < kRowCount; ++r)
            out.usage[r] = divide(out.usage[r], definitions::kPercent);
        // Q = constant x usage / divisor; a zero divisor leaves it empty.
        std::array<double, kCategoryCount> shared{};
        forEach<kCategoryCount>(
            [&](auto c) { shared[c] = sharedTotal<static_cast<Category>(c())>(); });
        forEach<kRowCount>([&](auto r) {
            constexpr const RowDefinition &definition = rowDefinition(r);
            if constexpr (definition.divisor != ScoreDivisor::None) {
                const double divisor = definition.divisor == ScoreDivisor::OwnTotal
                                           ? total[r]
                                           : shared[categoryIndex(definition.category)];
                out.score[r] =
                    divisor == 0.0
                        ? kNull
                        : divide(multiply(definition.scoreConstant, out.usage[r]), divisor);
            }
        });
        for (std::size_t r = 0; r < kRowCount; ++r)
            out.work[r] = multiply(out.usage[r], coefficient[r]);
        for (std::size_t r = 0; r < kRowCount; ++r) {
            out.increment[r] = multiply(out.work[r], price[r]);
            out.implemented[r] = ratio[r] > 0.0; // false for null
        }
        forEach<kCategoryCount>([&](auto c) {
            constexpr auto category = static_cast<Category>(c());
            constexpr int row = R::categoryRow(category);
            out.z[row] = categoryScore<category>();
            out.weighted[row] = multiply(out.z[row], weight[row]);
        });
        out.weighted[R::Totals] =
            add(add(out.weighted[R::MainStructure], out.weighted[R::Envelope]),
                out.weighted[R::FitOut]);
        double directCost = 0.0;
        forEach<kRowCount>([&](auto r) {
            if (out.implemented[r] && !isNull(out.increment[r]))
                directCost = add(directCost, out.increment[r]);
        });
        const double lumpSum = directCost > 0.0 ? definitions::kLumpSum : 0;
        out.cost = {directCost, lumpSum, lumpSum, add(add(directCost, lumpSum), lumpSum)};
    }

    // Writes the results into the cells. Where the cells still hold the
    // results of the last calculation (`held`), those are compared instead,
    // a column at a time, and only the cells whose result differs are written.
    TESSORA_INLINE_CALLS void write(StatisticsTable &st, ResultsTable &results,
                                    const TypedOutputs::Cells *held) const
    {
        // The rows of `column` for which `written(row)` holds.
        const auto writeColumn = [&](Table &table, int item, auto column, auto written) {
            const auto &now = out.*column;
            if (held != nullptr && sameBits(now, held->*column))
                return;
            for (std::size_t i = 0; i < now.size(); ++i) {
                if (!written(i) || (held != nullptr && sameBits(now[i], (held->*column)[i])))
                    continue;
                Table::RowWriter cells(table, static_cast<int>(i));
                if constexpr (std::is_same_v<std::decay_t<decltype(now[i])>, bool>)
                    cells.setBoolean(item, now[i]);
                else
                    cells.setFloat(item, cellContent(now[i]));
            }
        };
        const auto everyRow = [](std::size_t) { return true; };
        // A row without a divisor keeps its score.
        const auto scored = [](std::size_t row) {
            return definitions::kRows[row].divisor != ScoreDivisor::None;
        };
        const auto categoryRow = [](std::size_t row) { return row < R::Totals; };
        using Cells = TypedOutputs::Cells;
        writeColumn(st, S::Usage, &Cells::usage, everyRow);
        writeColumn(st, S::Score, &Cells::score, scored);
        writeColumn(st, S::WorkQuantity, &Cells::work, everyRow);
        writeColumn(st, S::Increment, &Cells::increment, everyRow);
        writeColumn(st, S::Implemented, &Cells::implemented, everyRow);
        writeColumn(results, R::Score, &Cells::z, categoryRow);
        writeColumn(results, R::Weighted, &Cells::weighted, everyRow);
        writeColumn(results, R::Cost, &Cells::cost, everyRow);
    }
};

// The items the typed way writes.
constexpr std::uint64_t itemBits(std::initializer_list<int> items)
{
    std::uint64_t bits = 0;
    for (const int item : items)
        bits |= std::uint64_t{1} << item;
    return bits;
}
constexpr std::uint64_t kStatisticsOutputs =
    itemBits({S::Usage, S::Score, S::WorkQuantity, S::Increment, S::Implemented});
constexpr std::uint64_t kResultsOutputs = itemBits({R::Score, R::Weighted, R::Cost});

// False, having written nothing, when the generic way must run instead.
bool recalculate(Assessment &assessment)
{
    StatisticsTable &st = assessment.statistics;
    ResultsTable &results = assessment.results;
    // The last results still stand where no cell of their items has changed
    // since they were written. Both tables' reports are taken, so that the
    // next calculation sees only what happens after this one.
    const bool statisticsKept = (st.takeChangedItems() & kStatisticsOutputs) == 0;
    const bool resultsKept = (results.takeChangedItems() & kResultsOutputs) == 0;
    if (!statisticsKept || !resultsKept)
        assessment.typedOutputs.forget();
    const TypedOutputs::Cells *held = assessment.typedOutputs.last();

    Calculation calculation(assessment.typedOutputs.next());
    if (!calculation.read(st, results))
        return false;
    try {
        calculation.compute();
    } catch (const CalculationError &) {
        return false;
    }
    calculation.write(st, results, held);
    assessment.typedOutputs.keepNext();
    st.takeChangedItems();
    results.takeChangedItems();
    return true;
}

} // namespace typed

} // namespace

CalculationPath Recalculate(Assessment &assessment)
{
    assessment.statistics.commitPendingEdit();
    const Table::UpdateBatch statisticsBatch(assessment.statistics);
    const Table::UpdateBatch resultsBatch(assessment.results);
    if (assessment.calculationPath == CalculationPath::Typed && typed::recalculate(assessment))
        return CalculationPath::Typed;
    generic::recalculate(assessment);
    return CalculationPath::Generic;
}

} // namespace tessora
