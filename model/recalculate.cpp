#include "recalculate.h"

#include "assessment.h"
#include "extendedarithmetic.h"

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

} // namespace

void Recalculate(Assessment &assessment)
{
    StatisticsTable &st = assessment.statistics;
    ResultsTable &results = assessment.results;
    const NullConversion nulls = assessment.nullConversion;

    st.commitPendingEdit();
    const Table::UpdateBatch statisticsBatch(st);
    const Table::UpdateBatch resultsBatch(results);

    const CellValue hundred = CellValue::integer(100);
    const int rows = st.rowCount();

    // Usage: the product first, then the division.
    for (int r = 0; r < rows; ++r)
        st.setCell(r, S::Usage, st.cell(r, S::Ratio) * st.cell(r, S::PartTotal) / hundred);

    // Item scores Q: constant x usage / total. Row 4 (bracing, total 0) has none.
    const auto score = [&st](int r, const CellValue &constant, const CellValue &total) {
        st.setCell(r, S::Score, constant * st.cell(r, S::Usage) / total);
    };
    score(0, hundred, st.cell(0, S::PartTotal));
    score(1, hundred, st.cell(1, S::PartTotal));
    score(2, CellValue::real(25), st.cell(2, S::PartTotal));
    score(3, CellValue::real(75), st.cell(3, S::PartTotal));
    const CellValue envelopeTotal = st.cell(5, S::PartTotal) + st.cell(6, S::PartTotal);
    score(5, hundred, envelopeTotal);
    score(6, hundred, envelopeTotal);
    for (int r = 7; r <= 10; ++r)
        score(r, hundred, st.cell(r, S::PartTotal));

    // Costs and implemented flags.
    const CellValue zero = CellValue::integer(0);
    for (int r = 0; r < rows; ++r) {
        st.setCell(r, S::WorkQuantity, st.cell(r, S::Usage) * st.cell(r, S::Coefficient));
        st.setCell(r, S::Increment, st.cell(r, S::WorkQuantity) * st.cell(r, S::PriceDifference));
        st.setCell(r, S::Implemented, CellValue::boolean(greaterThan(st.cell(r, S::Ratio), zero)));
    }

    // Z1: the implemented scores of rows 0 to 2 at 0.6 (an extended constant),
    // row 3 at a fixed currency weight of 0.4; the sum is a currency value.
    static const Extended sixTenths = Extended::nearestQuotient(6, 10);
    double sum = 0.0;
    for (int r = 0; r <= 2; ++r) {
        if (st.cell(r, S::Implemented).toBoolean(nulls))
            sum = addTerm(sum, st.cell(r, S::Score), nulls);
    }
    const double z1 =
        (CellValue::real(x87::multiply(sixTenths, sum)) + weightedScore(4000, st.cell(3, S::Score)))
            .toFloat(nulls);
    writeCategory(results, R::MainStructure, z1);

    // Z2: a plain double sum of the implemented envelope scores.
    sum = 0.0;
    for (int r = 5; r <= 6; ++r) {
        if (st.cell(r, S::Implemented).toBoolean(nulls))
            sum = addTerm(sum, st.cell(r, S::Score), nulls);
    }
    writeCategory(results, R::Envelope, sum);

    // Z3: currency weights, exact sum; no flag is consulted.
    const std::int64_t fitOutWeights[] = {3500, 2500, 3000, 1000};
    CellValue z3 = CellValue::currencyCount(0);
    for (int r = 7; r <= 10; ++r)
        z3 = z3 + weightedScore(fitOutWeights[r - 7], st.cell(r, S::Score));
    writeCategory(results, R::FitOut, z3.toFloat(nulls));

    // The precast assembly rate.
    results.setCell(R::Totals, R::Weighted,
                    results.cell(R::MainStructure, R::Weighted) +
                        results.cell(R::Envelope, R::Weighted) +
                        results.cell(R::FitOut, R::Weighted));

    // Cost increments.
    sum = 0.0;
    for (int r = 0; r <= 10; ++r) {
        if (st.cell(r, S::Implemented).toBoolean(nulls))
            sum = addTerm(sum, st.cell(r, S::Increment), nulls);
    }
    results.setCell(R::MainStructure, R::Cost, CellValue::real(sum));
    const CellValue lumpSum = CellValue::integer(sum > 0.0 ? 35 : 0);
    results.setCell(R::Envelope, R::Cost, lumpSum);
    results.setCell(R::FitOut, R::Cost, lumpSum);
    results.setCell(R::Totals, R::Cost,
                    CellValue::real(sum) + results.cell(R::Envelope, R::Cost) +
                        results.cell(R::FitOut, R::Cost));
}

} // namespace tessora
