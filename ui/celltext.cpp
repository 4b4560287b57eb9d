#include "celltext.h"

#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTextLine>

namespace tessora {
namespace {

// The style's line-by-line layout: lines of `lineWidth` stacked from the top,
// stopping (with `lastVisibleLine` set) once the next line would pass
// `maxHeight`, if given.
void layOutLines(QTextLayout &layout, int lineWidth, int maxHeight, int *lastVisibleLine)
{
    *lastVisibleLine = -1;
    qreal height = 0;
    layout.beginLayout();
    for (int i = 0;; ++i) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(lineWidth);
        line.setPosition(QPointF(0, height));
        height += line.height();
        if (maxHeight > 0 && height + line.height() > maxHeight) {
            const QTextLine next = layout.createLine();
            *lastVisibleLine = next.isValid() ? i : -1;
            break;
        }
    }
    layout.endLayout();
}

} // namespace

CellText::CellText(const QStyleOptionViewItem &option, const QRect &rect, int margin)
    : m_layout(option.text, option.font)
{
    const QRect textRect = rect.adjusted(margin, 0, -margin, 0);
    QTextOption textOption;
    textOption.setWrapMode(option.features & QStyleOptionViewItem::WrapText
                               ? QTextOption::WordWrap
                               : QTextOption::ManualWrap);
    textOption.setTextDirection(option.direction);
    textOption.setAlignment(QStyle::visualAlignment(option.direction, option.displayAlignment));
    m_layout.setTextOption(textOption);

    // Vertically centred text stops at the lines that fit.
    const Qt::Alignment vertical = option.displayAlignment;
    int lastVisibleLine = -1;
    layOutLines(m_layout, textRect.width(),
                vertical.testFlag(Qt::AlignVCenter) ? textRect.height() : -1, &lastVisibleLine);
    const QRect layoutRect = QStyle::alignedRect(Qt::LayoutDirectionAuto, vertical,
                                                 m_layout.boundingRect().size().toSize(), textRect);
    m_position = QPointF(textRect.x(), layoutRect.top());

    // The style's walk over the lines, asking only whether it would take
    // every one of them as it stands.
    qreal height = 0;
    const int lineCount = m_layout.lineCount();
    for (int i = 0; i < lineCount; ++i) {
        const QTextLine line = m_layout.lineAt(i);
        height += line.height();
        if (height + layoutRect.top() <= textRect.top()) {
            m_whole = false; // above the cell: left out
            return;
        }
        bool elided = line.naturalTextWidth() > textRect.width() || lastVisibleLine == i;
        if (!elided && i + 1 < lineCount) {
            // Elided where less than half the next line would show.
            const int nextHeight = height + m_layout.lineAt(i + 1).height() / 2;
            elided = nextHeight + layoutRect.top() > textRect.height() + textRect.top();
        }
        if (elided) {
            m_whole = false;
            return;
        }
        if (height + layoutRect.top() >= textRect.bottom()) {
            m_whole = i + 1 == lineCount; // the lines below are left out
            return;
        }
    }
}

void CellText::draw(QPainter *painter) const
{
    m_layout.draw(painter, m_position);
}

} // namespace tessora
