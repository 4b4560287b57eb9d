#pragma once

#include <QPointF>
#include <QTextLayout>

class QPainter;
class QRect;
class QStyleOptionViewItem;

namespace tessora {

// A grid cell's text laid out the way the common style (Fusion's) draws an
// item's text. The style lays the text out once to find what of it fits,
// then lays out what fits again to draw it; where all of it fits, unelided,
// the first layout is the one drawn, and this draws it without the second.
class CellText
{
public:
    // Lays out `option`'s text in `rect`, the place the style gives the
    // text, less `margin` on either side.
    CellText(const QStyleOptionViewItem &option, const QRect &rect, int margin);

    // Whether the style would draw this very layout: no line elided, none
    // left out above or below.
    bool isWhole() const { return m_whole; }

    // Draws the text with the painter's pen, as the style does.
    void draw(QPainter *painter) const;

private:
    QTextLayout m_layout;
    QPointF m_position;
    bool m_whole = true;
};

} // namespace tessora
