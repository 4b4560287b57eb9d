#include "buttonchoice.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QSignalBlocker>

namespace tessora {

void showChoice(QButtonGroup &group, int id)
{
    const QSignalBlocker blocker(&group);
    if (QAbstractButton *button = group.button(id)) {
        button->setChecked(true);
        return;
    }
    // An exclusive group keeps one button checked; unchecking the last one
    // takes it out of exclusive mode for a moment.
    if (QAbstractButton *checked = group.checkedButton()) {
        group.setExclusive(false);
        checked->setChecked(false);
        group.setExclusive(true);
    }
}

} // namespace tessora
