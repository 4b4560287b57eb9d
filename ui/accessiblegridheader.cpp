/*
 * Exposes one header section of an item view, or the corner pane between a table's two headers, as
 * an accessible leaf. It keeps an orientation and a section number rather than a model index, so
 * each query checks the section against the model's current row or column count under the view's
 * root. Geometry comes from the grid's QHeaderView for that orientation. The corner stays valid
 * while the view has a model, but it has no text and no rect.
 */
#include "accessiblegridheader.h"

#include "accessiblegrid.h"

#include <QAbstractItemView>
#include <QHeaderView>

namespace tessora {
AccessibleGridHeader::AccessibleGridHeader(QAbstractItemView *view, Qt::Orientation orientation,
                                           int section)
    : AccessibleGridPart(view), m_orientation(orientation), m_section(section)
{
}

bool AccessibleGridHeader::isValid() const
{
    if (!m_view || !m_view->model())
        return false;
    if (isCorner())
        return true;
    const QAbstractItemModel *model = m_view->model();
    const int count = m_orientation == Qt::Horizontal ? model->columnCount(m_view->rootIndex())
                                                      : model->rowCount(m_view->rootIndex());
    // For example, 4 columns allow sections 0 to 3; a section whose column was removed turns
    // invalid.
    return m_section >= 0 && m_section < count;
}

QString AccessibleGridHeader::text(QAccessible::Text t) const
{
    if (!isValid() || isCorner())
        return {};
    const QAbstractItemModel *model = m_view->model();
    switch (t) {
    case QAccessible::Name: {
        const QString name =
            model->headerData(m_section, m_orientation, Qt::AccessibleTextRole).toString();
        // With no accessible text, the section is named by the header's display text.
        return name.isEmpty() ? model->headerData(m_section, m_orientation).toString() : name;
    }
    case QAccessible::Description:
        return model->headerData(m_section, m_orientation, Qt::AccessibleDescriptionRole)
            .toString();
    default:
        return {};
    }
}

QRect AccessibleGridHeader::rect() const
{
    const AccessibleGrid *grid = isValid() ? this->grid() : nullptr;
    const QHeaderView *header = grid ? grid->header(m_orientation) : nullptr;
    // A hidden header or section, the corner, or a grid without this header gives an empty rect,
    // which state reports as invisible.
    if (!header || isCorner() || header->isHidden() || header->isSectionHidden(m_section))
        return {};
    const QPoint origin = header->viewport()->mapToGlobal(QPoint(0, 0));
    // The section's position is relative to the header's viewport, so it already allows for
    // scrolling and is added to the viewport's screen origin.
    const int position = header->sectionViewportPosition(m_section);
    const int size = header->sectionSize(m_section);
    return m_orientation == Qt::Horizontal
               ? QRect(origin.x() + position, origin.y(), size, header->height())
               : QRect(origin.x(), origin.y() + position, header->width(), size);
}

QAccessible::Role AccessibleGridHeader::role() const
{
    if (isCorner())
        return QAccessible::Pane;
    return m_orientation == Qt::Horizontal ? QAccessible::ColumnHeader : QAccessible::RowHeader;
}

QAccessible::State AccessibleGridHeader::state() const
{
    QAccessible::State state;
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    state.invisible = rect().isEmpty();
    state.disabled = !m_view->isEnabled();
    // Header sections are never editable through this interface.
    state.readOnly = true;
    return state;
}

} // namespace tessora
