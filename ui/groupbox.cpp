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
    if (event->region().intersects(titleBand)) {
        painter.drawComplexControl(QStyle::CC_GroupBox, option);
        return;
    }
    // Below the title the box shows only its frame, which the style draws
    // just so inside the whole box; the style's way to the frame places the
    // title first, measuring its text.
    QStyleOptionFrame frame;
    frame.QStyleOption::operator=(option);
    frame.features = option.features;
    frame.lineWidth = option.lineWidth;
    frame.midLineWidth = option.midLineWidth;
    frame.rect =
        style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, this);
    painter.drawPrimitive(QStyle::PE_FrameGroupBox, frame);
}

} // namespace tessora
