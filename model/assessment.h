#pragma once

#include "cellvalue.h"
#include "resultstable.h"
#include "selectiontable.h"
#include "statisticstable.h"

namespace tessora {

// The whole state of one assessment: the three tables, filled with the
// reference data, and how null converts in the calculations.
struct Assessment
{
    StatisticsTable statistics;
    SelectionTable selection;
    ResultsTable results;
    NullConversion nullConversion = NullConversion::Strict;
};

} // namespace tessora
