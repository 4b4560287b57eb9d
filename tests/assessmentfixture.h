#pragma once

#include "assessment.h"
#include "sametables.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

// A fresh assessment with lenient null conversion, as the window and the
// calculator run it, and short ways to read its cells.
class AssessmentTest : public ::testing::Test
{
protected:
    AssessmentTest() { a.nullConversion = tessora::NullConversion::Lenient; }

    const tessora::CellValue &stat(int row, int item) const { return a.statistics.cell(row, item); }
    const tessora::CellValue &sel(int row, int item) const { return a.selection.cell(row, item); }
    const tessora::CellValue &res(int row, int item) const { return a.results.cell(row, item); }
    double resFloat(int row, int item) const
    {
        return res(row, item).toFloat(tessora::NullConversion::Strict);
    }

    // Writes application ratios straight into the statistics table; rows not
    // named get `others` (null when others is a null cell).
    void setStatisticsRatios(std::initializer_list<std::pair<int, double>> ratios,
                             const tessora::CellValue &others)
    {
        for (int r = 0; r < 11; ++r)
            a.statistics.setCell(r, tessora::StatisticsTable::Ratio, others);
        for (const auto &[row, ratio] : ratios)
            a.statistics.setCell(row, tessora::StatisticsTable::Ratio,
                                 tessora::CellValue::real(ratio));
    }

    tessora::Assessment a;
};
