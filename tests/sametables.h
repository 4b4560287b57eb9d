#pragma once

#include "assessment.h"

// Every cell of the three tables the same, to the bit and the kind.
inline bool sameTables(const tessora::Assessment &x, const tessora::Assessment &y)
{
    const auto same = [](const tessora::Table &p, const tessora::Table &q) {
        for (int r = 0; r < p.rowCount(); ++r)
            for (int i = 0; i < p.itemCount(); ++i)
                if (!p.cell(r, i).isIdenticalTo(q.cell(r, i)))
                    return false;
        return true;
    };
    return same(x.statistics, y.statistics) && same(x.selection, y.selection) &&
           same(x.results, y.results);
}
