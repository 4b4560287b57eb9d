#pragma once

class QButtonGroup;

namespace tessora {

// Shows button `id` of an exclusive group as the one chosen, or none for -1,
// raising none of the group's signals: what it shows is being put back, not
// chosen by the user.
void showChoice(QButtonGroup &group, int id);

} // namespace tessora
