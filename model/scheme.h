#pragma once

#include "cellvalue.h"
#include "rowspec.h"

namespace tessora {

struct Assessment;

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

// Whether every selected ratio is the one the recommended level sets, so the
// figures are still that level's. False for an index outside 0 to 5.
bool selectionIsLevel(const Assessment &assessment, int level);

} // namespace tessora
