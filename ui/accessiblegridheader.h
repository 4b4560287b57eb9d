#pragma once

#include "accessiblegridpart.h"

namespace tessora {

// A header cell of an accessible grid: a column's caption, a table's row
// header, or (a row header of section -1) the corner between the two.
class AccessibleGridHeader : public AccessibleGridPart
{
public:
    AccessibleGridHeader(QAbstractItemView *view, Qt::Orientation orientation, int section);

    Qt::Orientation orientation() const { return m_orientation; }
    int section() const { return m_section; }

    bool isValid() const override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;

private:
    bool isCorner() const { return m_orientation == Qt::Vertical && m_section < 0; }

    Qt::Orientation m_orientation;
    int m_section;
};

} // namespace tessora
