/*
 * Draws a horizontal header two rows tall. The lower row shows each section's usual caption. The
 * upper row shows a band caption, which the model gives under BandCaptionRole, merged across
 * neighbouring sections that share it. Each section draws the whole band clipped to its own slice,
 * so the band reads as one cell whichever sections repaint; resizing or moving a section repaints
 * the entire viewport because a band's extent depends on its neighbours.
 */
#include "bandedheaderview.h"

#include "itemroles.h"

#include <QPainter>

#include <algorithm>
#include <climits>

namespace tessora {

BandedHeaderView::BandedHeaderView(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(false);
    setSectionsMovable(false);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignCenter);
    // A band spans several sections: repaint it whole when any of them moves.
    connect(this, &QHeaderView::sectionResized, viewport(), [this] { viewport()->update(); });
    connect(this, &QHeaderView::sectionMoved, viewport(), [this] { viewport()->update(); });
}

int BandedHeaderView::bandHeight() const
{
    // One row is the base header's own height; sizeHint doubles it to make room for the band row.
    return QHeaderView::sizeHint().height();
}

QSize BandedHeaderView::sizeHint() const
{
    QSize size = QHeaderView::sizeHint();
    size.setHeight(size.height() * 2);
    return size;
}

QString BandedHeaderView::bandCaption(int logicalIndex) const
{
    if (!model())
        return {};
    return model()->headerData(logicalIndex, orientation(), BandCaptionRole).toString();
}

QRect BandedHeaderView::bandRect(int logicalIndex) const
{
    const QString caption = bandCaption(logicalIndex);
    // A section with no band caption, or a hidden one, has no band and paints only its caption,
    // over the full height.
    if (caption.isEmpty() || isSectionHidden(logicalIndex))
        return {};
    // Walk outwards over visible neighbours (in visual order) of the same band.
    const int visual = visualIndex(logicalIndex);
    int first = visual;
    int last = visual;
    const auto sameBand = [&](int v) {
        const int logical = this->logicalIndex(v);
        // Hidden sections are passed over, so a band runs on across them; for example, visual
        // sections "A", hidden, "A" form one band.
        return isSectionHidden(logical) || bandCaption(logical) == caption;
    };
    while (first > 0 && sameBand(first - 1))
        --first;
    while (last < count() - 1 && sameBand(last + 1))
        ++last;
    int left = INT_MAX;
    int right = INT_MIN;
    // The section itself is visible, so at least one width is counted and left and right are
    // always set.
    for (int v = first; v <= last; ++v) {
        const int logical = this->logicalIndex(v);
        if (isSectionHidden(logical))
            continue;
        const int x = sectionViewportPosition(logical);
        left = std::min(left, x);
        right = std::max(right, x + sectionSize(logical));
    }
    return QRect(QPoint(left, 0), QPoint(right - 1, bandHeight() - 1));
}

void BandedHeaderView::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    if (!rect.isValid())
        return;
    const QRect band = bandRect(logicalIndex);
    // Without a band, the split is 0 and the caption takes the whole height.
    const int split = band.isValid() ? bandHeight() : 0;

    if (band.isValid()) {
        // Draw the whole band, clipped to this section's slice of the upper row,
        // so every section repaints its part of the band consistently.
        painter->save();
        painter->setClipRect(QRect(rect.left(), rect.top(), rect.width(), split),
                             Qt::IntersectClip);
        QStyleOptionHeader option;
        initStyleOption(&option);
        option.rect = QRect(band.left(), rect.top(), band.width(), split);
        option.section = logicalIndex;
        option.text = bandCaption(logicalIndex);
        option.textAlignment = Qt::AlignCenter;
        option.position = QStyleOptionHeader::Middle;
        style()->drawControl(QStyle::CE_Header, &option, painter, this);
        painter->restore();
    }

    // The section's own caption takes the part below the split.
    const QRect captionRect(rect.left(), rect.top() + split, rect.width(), rect.height() - split);
    painter->save();
    painter->setClipRect(captionRect, Qt::IntersectClip);
    QHeaderView::paintSection(painter, captionRect, logicalIndex);
    painter->restore();
}

} // namespace tessora
