#include "recalculate.h"

#include "assessment.h"
#include "extendedarithmetic.h"
#include "rowspec.h"

#include <array>

namespace tessora {
namespace {

using S = StatisticsTable;
using R = ResultsTable;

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

CellValue scoreConstant(const RowSpec &row)
{
    return row.integerConstant ? CellValue::integer(row.scoreConstant)
                               : CellValue::real(row.scoreConstant);
}

// The divisor of a row's score: its own part total, or the part totals of
// its category's shared-total rows added in row order.
CellValue scoreDivisor(const StatisticsTable &st, int r)
{
    const RowSpec &row = rowSpec(r);
    if (row.divisor == ScoreDivisor::OwnTotal)
        return st.cell(r, S::PartTotal);
    CellValue total;
    bool first = true;
    for (int k = 0; k < kRowCount; ++k) {
        const RowSpec &other = rowSpec(k);
        if (other.category != row.category || other.divisor != ScoreDivisor::SharedTotal)
            continue;
        total = first ? st.cell(k, S::PartTotal) : total + st.cell(k, S::PartTotal);
        first = false;
    }
    return total;
}

// The weights of the flagged sums, as extended constants (0.6 for Z1).
const Extended &flaggedWeight(Category category)
{
    static const std::array<Extended, kCategoryCount> weights = [] {
        std::array<Extended, kCategoryCount> w{};
        for (int c = 0; c < kCategoryCount; ++c) {
            const CategorySpec &spec = categorySpec(static_cast<Category>(c));
            if (spec.flaggedWeightDenominator != 0)
                w[static_cast<std::size_t>(c)] = Extended::nearestQuotient(
                    spec.flaggedWeightNumerator, spec.flaggedWeightDenominator);
        }
        return w;
    }();
    return weights[static_cast<std::size_t>(categoryIndex(category))];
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
        const RowSpec &row = rowSpec(r);
        if (row.category != category)
            continue;
        flagged = flagged || row.entry == CategoryEntry::Flagged;
        currency = currency || row.entry == CategoryEntry::CurrencyWeight;
        if (row.entry == CategoryEntry::Flagged && st.cell(r, S::Implemented).toBoolean(nulls))
            sum = addTerm(sum, st.cell(r, S::Score), nulls);
    }
    if (categorySpec(category).flaggedWeightDenominator != 0)
        sum = x87::multiply(flaggedWeight(category), sum);
    if (!currency)
        return sum;
    CellValue total = CellValue::currencyCount(0);
    if (flagged)
        total = total + CellValue::real(sum);
    for (int r = 0; r < kRowCount; ++r) {
        const RowSpec &row = rowSpec(r);
        if (row.category == category && row.entry == CategoryEntry::CurrencyWeight)
            total = total + weightedScore(row.currencyWeight, st.cell(r, S::Score));
    }
    return total.toFloat(nulls);
}

} // namespace

void Recalculate(Assessment &assessment)
{
    StatisticsTable &st = assessment.statistics;
    ResultsTable &results = assessment.results;
    const NullConversion nulls = assessment.nullConversion;

    st.commitPendingEdit();
    const Table::UpdateBatch statisticsBatch(st);
    const Table::UpdateBatch resultsBatch(results);

    const CellValue hundred = CellValue::integer(spec::kPercent);
    const int rows = st.rowCount();

    // Usage: the product first, then the division.
    for (int r = 0; r < rows; ++r)
        st.setCell(r, S::Usage, st.cell(r, S::Ratio) * st.cell(r, S::PartTotal) / hundred);

    // Item scores Q: constant x usage / divisor, in row order. A row without a
    // score keeps what its cell holds.
    for (int r = 0; r < kRowCount; ++r) {
        const RowSpec &row = rowSpec(r);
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
    const CellValue lumpSum = CellValue::integer(sum > 0.0 ? spec::kLumpSum : 0);
    results.setCell(R::Envelope, R::Cost, lumpSum);
    results.setCell(R::FitOut, R::Cost, lumpSum);
    results.setCell(R::Totals, R::Cost,
                    CellValue::real(sum) + results.cell(R::Envelope, R::Cost) +
                        results.cell(R::FitOut, R::Cost));
}

} // namespace tessora
