/*
 * Buckets statistics row indices by category text, with a linear search for each row's bucket,
 * then sorts the buckets by their text.
 */
#include "categorygroups.h"

#include "statisticstable.h"

#include <algorithm>

namespace tessora {

std::vector<CategoryGroup> groupByCategory(const StatisticsTable &statistics)
{
    std::vector<CategoryGroup> groups;
    for (int r = 0; r < statistics.rowCount(); ++r) {
        const CellValue &cell = statistics.cell(r, StatisticsTable::Category);
        // A null category is keyed as empty text, so it shares a group with an empty-text
        // category.
        const std::u16string key = cell.isNull() ? std::u16string() : cell.textValue();
        auto it = std::find_if(groups.begin(), groups.end(),
                               [&key](const CategoryGroup &g) { return g.category == key; });
        if (it == groups.end())
            it = groups.insert(groups.end(), CategoryGroup{key, {}});
        // Rows are visited in increasing order, so each group's list stays ascending.
        it->rows.push_back(r);
    }
    // std::u16string compares code unit by code unit.
    std::stable_sort(
        groups.begin(), groups.end(),
        [](const CategoryGroup &a, const CategoryGroup &b) { return a.category < b.category; });
    return groups;
}

} // namespace tessora
