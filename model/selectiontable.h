#pragma once

#include "rowdefinitions.h"
#include "table.h"

namespace tessora {

// The user's selection: which items are used and in what proportion. Row r
// belongs to row r of the statistics table.
class SelectionTable : public Table
{
public:
    enum Item
    {
        Category, // 分类: Z1, Z2, Z3
        SubItem,  // 分项: the statistics row's name
        Enabled,  // 是否启用
        Ratio,    // 选用比例, percent points
        ItemCount
    };

    SelectionTable();
};

} // namespace tessora
