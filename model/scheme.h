#pragma once

#include "cellvalue.h"

#include <array>

namespace tessora {

struct Assessment;

// The recommended levels "0%" to "50%", by index 0 to 5.
namespace recommended {
constexpr int kLevelCount = 6;
constexpr std::array<const char *, kLevelCount> kCaptions = {"0%",  "30%", "35%",
                                                             "40%", "45%", "50%"};
// The selected ratio of row r at level l (1 to 5) is kRatios[l - 1][r].
constexpr int kRatios[5][11] = {
    {0, 0, 0, 45, 0, 0, 85, 100, 0, 100, 0},  {0, 0, 0, 45, 0, 0, 85, 100, 0, 100, 0},
    {0, 0, 0, 65, 0, 0, 95, 100, 0, 100, 0},  {6, 0, 0, 85, 0, 0, 95, 100, 0, 100, 0},
    {23, 0, 0, 85, 0, 0, 95, 100, 0, 100, 0},
};
} // namespace recommended

// Writes the ratios of a recommended level into the selection (level 0 sets
// every ratio to 0; an index outside 0 to 5 writes nothing), then propagates.
void ApplyRecommendedLevel(Assessment &assessment, int level);

// Copies the selected ratios into the statistics table, sets each enabled
// flag to "ratio > 0", then recalculates.
void PropagateSelection(Assessment &assessment);

// Zeroes the ratio of every item that is not enabled, then propagates.
void ApplyEnabledFlags(Assessment &assessment);

// The user actions on the selection, as the window carries them out: the new
// value goes into the table, then the action's operation runs.
void setItemEnabled(Assessment &assessment, int row, bool enabled);
void setSelectedRatio(Assessment &assessment, int row, const CellValue &ratio);

} // namespace tessora
