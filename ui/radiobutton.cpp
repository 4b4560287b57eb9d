#include "radiobutton.h"

#include <QEvent>
#include <QStyle>
#include <QStyleOptionButton>

namespace tessora {

bool RadioButton::hitButton(const QPoint &pos) const
{
    if (m_measuredSize != size() || m_measuredText != text() || !m_clickRect.isValid()) {
        QStyleOptionButton option;
        initStyleOption(&option);
        m_clickRect = style()->subElementRect(QStyle::SE_RadioButtonClickRect, &option, this);
        m_measuredSize = size();
        m_measuredText = text();
    }
    return m_clickRect.contains(pos);
}

void RadioButton::changeEvent(QEvent *event)
{
    // What else the place depends on: the caption's font, the style, the
    // direction of the text, and whether it is drawn as disabled.
    switch (event->type()) {
    case QEvent::EnabledChange:
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::LayoutDirectionChange:
        m_clickRect = QRect();
        break;
    default:
        break;
    }
    QRadioButton::changeEvent(event);
}

} // namespace tessora
