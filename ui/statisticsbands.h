#pragma once

#include "statisticstable.h"

#include <array>

namespace tessora {

// The banded header of the statistics grid: which items each band spans and
// its caption. The hidden category column sits in the first band.
struct HeaderBand
{
    int firstItem;
    int lastItem;
    const char *caption;
};

constexpr std::array<HeaderBand, 3> kStatisticsBands = {{
    {StatisticsTable::Name, StatisticsTable::Score, StatisticsTable::kRateTitle},
    {StatisticsTable::IndicatorUnit, StatisticsTable::Increment, StatisticsTable::kCostTitle},
    {StatisticsTable::Category, StatisticsTable::Category, StatisticsTable::kRateTitle},
}};

constexpr const char *statisticsBandCaption(int item)
{
    for (const HeaderBand &band : kStatisticsBands)
        if (item >= band.firstItem && item <= band.lastItem)
            return band.caption;
    return "";
}

} // namespace tessora
