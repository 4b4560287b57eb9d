#pragma once

#include "rowdefinitions.h"

#include <array>

namespace tessora {

struct Assessment;

// What one percent point of a row's ratio adds to the precast assembly rate
// and to the direct cost increment, for the data the tables hold now.
struct RowSlope
{
    double ratePoints = 0.0; // percent points of the rate
    double directCost = 0.0; // per unit of floor area
};

// The calculation seen as linear in the eleven ratios: rate = Σ ratio ×
// ratePoints and direct cost = Σ ratio × directCost, exact up to the
// calculation's rounding (doubles, and currency to a ten-thousandth in Z1 and
// Z3). Derived from the row definitions and the tables' data: part totals,
// coefficients, price differences and the category weights α. A row whose
// score has no divisor (or a zero one) adds nothing to the rate.
std::array<RowSlope, kRowCount> linearView(const Assessment &assessment);

} // namespace tessora
