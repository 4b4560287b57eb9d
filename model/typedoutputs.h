#pragma once

#include "resultstable.h"
#include "rowdefinitions.h"

#include <array>

namespace tessora {

// The results of the typed calculation, kept by an assessment: the last ones
// written, and room for the next. While the tables report no change to their
// items, the cells still hold the last results, and the next calculation
// compares its own with these plain arrays instead of with the cells. The next
// results are computed where they then stay, so keeping them copies nothing.
class TypedOutputs
{
public:
    // The computed cells, as doubles (NaN for null) and flags.
    struct Cells
    {
        // Statistics, per row; a row without a divisor keeps its score cell,
        // which is then not one of these.
        std::array<double, kRowCount> usage{}, score{}, work{}, increment{};
        std::array<bool, kRowCount> implemented{};
        // Results, per row: Z of the categories (none for the totals row),
        // Z·α and the rate, and the cost increments.
        std::array<double, ResultsTable::RowCount> z{}, weighted{}, cost{};
    };

    // The results last written, or nullptr after forget().
    const Cells *last() const { return m_hasLast ? &m_cells[m_last] : nullptr; }
    // Where the next results go.
    Cells &next() { return m_cells[1 - m_last]; }
    // The next results were written: they are the last now.
    void keepNext()
    {
        m_last = 1 - m_last;
        m_hasLast = true;
    }
    // The cells may no longer hold the last results.
    void forget() { m_hasLast = false; }

private:
    std::array<Cells, 2> m_cells{};
    std::size_t m_last = 0;
    bool m_hasLast = false;
};

} // namespace tessora
