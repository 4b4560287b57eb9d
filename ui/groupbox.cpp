#include "groupbox.h"

#include <QPaintEvent>
#include <QStyleOptionGroupBox>
#include <QStylePainter>

namespace tessora {

void GroupBox::paintEvent(QPaintEvent *event)
{
    QStylePainter painter(this);
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    // The title (and a check box beside it) lie above the contents, which the
    // box keeps clear of them; measuring the title to know where it is would
    // cost what is saved.
    const QRect titleBand(0, 0, width(), contentsRect().top());
    if (!event->region().intersects(titleBand))
        option.subControls &= ~(QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxCheckBox);
    painter.drawComplexControl(QStyle::CC_GroupBox, option);
}

} // namespace tessora
