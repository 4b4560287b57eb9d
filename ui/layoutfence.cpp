#include "layoutfence.h"

#include <QEvent>
#include <QLayout>

namespace tessora {

LayoutFence::LayoutFence(QWidget *content, QWidget *parent) : QWidget(parent), m_content(content)
{
    m_content->setParent(this);
    setSizePolicy(m_content->sizePolicy());
    m_laidOut = hints();
}

QSize LayoutFence::sizeHint() const
{
    return m_content->sizeHint();
}

QSize LayoutFence::minimumSizeHint() const
{
    return m_content->minimumSizeHint();
}

bool LayoutFence::hasHeightForWidth() const
{
    return m_content->hasHeightForWidth();
}

int LayoutFence::heightForWidth(int width) const
{
    return m_content->heightForWidth(width);
}

LayoutFence::Hints LayoutFence::hints() const
{
    return {m_content->sizeHint(), m_content->minimumSizeHint(),
            m_content->hasHeightForWidth() ? m_content->heightForWidth(width()) : -1};
}

void LayoutFence::relayOutIfChanged()
{
    const Hints now = hints();
    if (now == m_laidOut)
        return;
    m_laidOut = now;
    updateGeometry();
    // The layout the fence is in is done at once, in the round the content
    // asked in, as it would be without the fence: not after a paint of the
    // content in its old place.
    if (QLayout *layout = parentWidget() ? parentWidget()->layout() : nullptr)
        layout->activate();
}

bool LayoutFence::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::LayoutRequest:
        // The content asked for a new layout. The fence has none of its own,
        // so the request ends here unless the layout above would now place
        // the content differently.
        relayOutIfChanged();
        return true;
    case QEvent::Show:
        // While hidden, the content's changes asked for nothing.
        relayOutIfChanged();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void LayoutFence::resizeEvent(QResizeEvent *event)
{
    m_content->setGeometry(rect());
    m_laidOut = hints();
    QWidget::resizeEvent(event);
}

} // namespace tessora
