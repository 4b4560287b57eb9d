#pragma once

#include "cellvalue.h"
#include "rowdefinitions.h"

#include <array>
#include <optional>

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

// The selected ratio of every row, as a scheme sets them; an empty one leaves
// the cell empty.
using SchemeRatios = std::array<std::optional<double>, kRowCount>;

// Writes a whole scheme into the selection as the user's ratio edits would, in
// one step: a pending edit is posted first so it cannot overwrite the scheme,
// then the ratios go in and the selection propagates once.
void applyScheme(Assessment &assessment, const SchemeRatios &ratios);

} // namespace tessora
