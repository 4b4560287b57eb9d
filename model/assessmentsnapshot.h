#pragma once

#include "cellvalue.h"

#include <array>
#include <vector>

namespace tessora {

struct Assessment;
class Table;

// Every cell of the three tables of an assessment, held bit for bit: a copy
// to compare with, or to put back. It holds whatever the cells hold, so data
// the user edits (names, part totals, prices) is in it like the selection.
class AssessmentSnapshot
{
public:
    enum TableId
    {
        Statistics,
        Selection,
        Results,
        TableCount
    };

    explicit AssessmentSnapshot(const Assessment &assessment);

    // Writes every cell back; the tables tell their observers what changed,
    // in one notification each.
    void restoreTo(Assessment &assessment) const;

    bool isIdenticalTo(const AssessmentSnapshot &other) const;

    // The cells of a table, row by row.
    const std::vector<CellValue> &cells(TableId table) const;
    std::vector<CellValue> &cells(TableId table);

private:
    std::array<std::vector<CellValue>, TableCount> m_cells;
};

} // namespace tessora
