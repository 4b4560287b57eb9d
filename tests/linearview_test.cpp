#include "assessmentfixture.h"
#include "linearview.h"
#include "recalculate.h"

#include <random>

using namespace tessora;
using S = StatisticsTable;
using R = ResultsTable;

namespace {

// Worked by hand from the built-in data: rate points per percent are
// α × category weight × Q constant ÷ 100 (× the row's share of a shared
// total); the direct cost per percent is total ÷ 100 × coefficient × price.
struct Slope
{
    int row;
    double ratePoints;
    double directCost;
};

const Slope kBuiltIn[] = {
    {0, 0.3, 4.4506935}, {1, 0.3, 0.0269739}, {2, 0.075, 1.30926465}, {3, 0.15, 1.559479672},
    {4, 0.0, 0.0},       {5, 0.1, 2.69739},   {6, 0.15, 4.688289375}, {7, 0.0875, 0.0},
    {8, 0.0625, 2.0},    {9, 0.075, 0.0},     {10, 0.025, 1.0},
};

class LinearView : public AssessmentTest
{
protected:
    // Random ratios into the statistics table: a third of the rows at 0.
    void randomRatios(std::mt19937_64 &rng)
    {
        std::uniform_real_distribution<double> ratio(0.0, 100.0);
        for (int r = 0; r < kRowCount; ++r) {
            const double p = rng() % 3 == 0 ? 0.0 : ratio(rng);
            a.statistics.setCell(r, S::Ratio, CellValue::real(p));
        }
    }
    double ratio(int r) const { return stat(r, S::Ratio).floatValue(); }
};

TEST_F(LinearView, BuiltInSlopes)
{
    const auto slopes = linearView(a);
    for (const Slope &s : kBuiltIn) {
        SCOPED_TRACE(s.row);
        EXPECT_NEAR(slopes[std::size_t(s.row)].ratePoints, s.ratePoints, 1e-12);
        EXPECT_NEAR(slopes[std::size_t(s.row)].directCost, s.directCost, 1e-9);
    }
}

TEST_F(LinearView, AgreesWithTheCalculationWithinItsRounding)
{
    std::mt19937_64 rng(20261213);
    std::uniform_real_distribution<double> data(0.001, 10.0);
    std::uniform_real_distribution<double> price(0.0, 5000.0);
    for (int run = 0; run < 2000; ++run) {
        SCOPED_TRACE(run);
        // Every other run on the building's own data instead of the built-in.
        if (run % 2 == 1) {
            for (int r = 0; r < kRowCount; ++r) {
                if (rowDefinition(r).divisor != ScoreDivisor::None)
                    a.statistics.setCell(r, S::PartTotal, CellValue::real(data(rng)));
                a.statistics.setCell(r, S::Coefficient, CellValue::real(data(rng)));
                a.statistics.setCell(r, S::PriceDifference, CellValue::real(price(rng)));
            }
        }
        randomRatios(rng);
        Recalculate(a);
        const auto slopes = linearView(a);
        double rate = 0.0;
        double direct = 0.0;
        for (int r = 0; r < kRowCount; ++r) {
            rate += ratio(r) * slopes[std::size_t(r)].ratePoints;
            direct += ratio(r) * slopes[std::size_t(r)].directCost;
        }
        // Z1 and Z3 are rounded to ten-thousandths: at most 1.5e-4 and 2e-4
        // points, weighted by α 0.5 and 0.25; the rest is double rounding.
        EXPECT_NEAR(resFloat(R::Totals, R::Weighted), rate, 1.3e-4 + 1e-12 * rate);
        EXPECT_NEAR(resFloat(R::MainStructure, R::Cost), direct, 1e-9 * (1 + direct));
    }
}

TEST_F(LinearView, ZeroTotalAddsNothingToTheRate)
{
    a.statistics.setCell(0, S::PartTotal, CellValue::real(0.0));
    a.statistics.setCell(5, S::PartTotal, CellValue::real(0.0));
    a.statistics.setCell(6, S::PartTotal, CellValue::real(0.0));
    const auto slopes = linearView(a);
    EXPECT_EQ(slopes[0].ratePoints, 0.0);
    EXPECT_EQ(slopes[5].ratePoints, 0.0);
    EXPECT_EQ(slopes[6].ratePoints, 0.0);
    EXPECT_NEAR(slopes[1].ratePoints, 0.3, 1e-12); // the others unchanged
}

} // namespace
