#pragma once

#include <string>
#include <vector>

namespace tessora {

class StatisticsTable;

struct CategoryGroup
{
    std::u16string category;
    std::vector<int> rows; // record indices, ascending
};

// The statistics rows grouped by their category text, groups in ascending
// order of UTF-16 code units (no locale rules). Record indices never change.
std::vector<CategoryGroup> groupByCategory(const StatisticsTable &statistics);

} // namespace tessora
