#pragma once

#include "cellvalue.h"
#include "resultstable.h"
#include "selectiontable.h"
#include "statisticstable.h"
#include "typedoutputs.h"

namespace tessora {

// How Recalculate computes. Typed checks the kinds of the inputs once and
// works on plain doubles and currency counts, whenever every input is null or
// a finite number (otherwise it goes the generic way). Generic works through
// cell values; it is the reference the typed way is held to, cell for cell
// and bit for bit, errors and the writes made before them included.
enum class CalculationPath
{
    Typed,
    Generic
};

// The whole state of one assessment: the three tables, filled with the
// reference data, how null converts in the calculations and which way they go.
struct Assessment
{
    StatisticsTable statistics;
    SelectionTable selection;
    ResultsTable results;
    NullConversion nullConversion = NullConversion::Strict;
    CalculationPath calculationPath = CalculationPath::Typed;
    // What the typed way last wrote, while the cells may still hold it.
    TypedOutputs typedOutputs;
};

} // namespace tessora
