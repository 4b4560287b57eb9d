/*
 * Turns the current tables into per-row slopes: how much one percent point of a row's ratio adds
 * to the rate and to the direct cost. For each row, the usage per point is multiplied by the
 * coefficient and price difference to give the cost. For the rate it is scaled by the score
 * constant, the row's weight inside its category and the category's α, then divided by the same
 * divisor the score uses.
 */
#include "linearview.h"

#include "assessment.h"

namespace tessora {
namespace {

using S = StatisticsTable;

double value(const Table &table, int row, int item)
{
    // Lenient conversion gives a number even for a null cell, so the products below can always be
    // formed.
    return table.cell(row, item).toFloat(NullConversion::Lenient);
}

// The divisor of a row's score, as the calculation forms it.
double divisor(const StatisticsTable &st, int row)
{
    const RowDefinition &definition = rowDefinition(row);
    // An own-total row divides by its own part total. Any other row gets the sum over the
    // shared-total rows of its category, which includes itself when it is one.
    if (definition.divisor == ScoreDivisor::OwnTotal)
        return value(st, row, S::PartTotal);
    double total = 0.0;
    for (int r = 0; r < kRowCount; ++r)
        if (rowDefinition(r).category == definition.category &&
            rowDefinition(r).divisor == ScoreDivisor::SharedTotal)
            total += value(st, r, S::PartTotal);
    return total;
}

// The weight of a row's score inside its category score.
double categoryWeight(const RowDefinition &row)
{
    // Flagged rows take the category's flagged weight, or 1 when its denominator is 0, which
    // matches the formula text that omits the factor. Currency-weighted rows take their
    // ten-thousandths, and rows with no entry take 0.
    switch (row.entry) {
    case CategoryEntry::Flagged: {
        const CategoryDefinition &category = categoryDefinition(row.category);
        return category.flaggedWeightDenominator == 0
                   ? 1.0
                   : double(category.flaggedWeightNumerator) /
                         double(category.flaggedWeightDenominator);
    }
    case CategoryEntry::CurrencyWeight:
        return double(row.currencyWeight) / 10000.0;
    case CategoryEntry::None:
        break;
    }
    return 0.0;
}

} // namespace

std::array<RowSlope, kRowCount> linearView(const Assessment &assessment)
{
    const StatisticsTable &st = assessment.statistics;
    const ResultsTable &results = assessment.results;
    // Value-initialised, so a row skipped below keeps 0 rate points.
    std::array<RowSlope, kRowCount> slopes{};
    for (int r = 0; r < kRowCount; ++r) {
        const RowDefinition &definition = rowDefinition(r);
        const double total = value(st, r, S::PartTotal);
        // Usage per percent point: total / 100.
        const double usage = total / definitions::kPercent;
        RowSlope &slope = slopes[static_cast<std::size_t>(r)];
        // Cost does not depend on scoring, so it is set before an unscored or zero-divisor row is
        // skipped.
        slope.directCost = usage * value(st, r, S::Coefficient) * value(st, r, S::PriceDifference);
        const double d = definition.divisor == ScoreDivisor::None ? 0.0 : divisor(st, r);
        if (d == 0.0)
            continue;
        const double alpha =
            value(results, ResultsTable::categoryRow(definition.category), ResultsTable::Weight);
        // For example, α 0.5, weight 0.6, constant 100, usage 2 and divisor 400 give 0.5 × 0.6 ×
        // 100 × 2 ÷ 400 = 0.15 points per percent.
        slope.ratePoints =
            alpha * categoryWeight(definition) * definition.scoreConstant * usage / d;
    }
    return slopes;
}

} // namespace tessora
