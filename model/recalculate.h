#pragma once

namespace tessora {

struct Assessment;
enum class CalculationPath;

// Derives every computed cell of the statistics and results tables from the
// application ratios and the reference data, the way the assessment says
// (see CalculationPath), and returns the way it went. Keeps no state of its
// own (the assessment keeps its last typed results, see TypedOutputs); throws
// CalculationError on an invalid operation or an overflow, leaving the cells
// written so far.
CalculationPath Recalculate(Assessment &assessment);

} // namespace tessora
