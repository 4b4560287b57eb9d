#pragma once

namespace tessora {

struct Assessment;

// Derives every computed cell of the statistics and results tables from the
// application ratios and the reference data. Holds no state; throws
// CalculationError on a zero divisor, leaving the cells written so far.
void Recalculate(Assessment &assessment);

} // namespace tessora
