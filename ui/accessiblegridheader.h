#pragma once

#include <QAccessibleInterface>
#include <QPointer>

class QAbstractItemView;

namespace tessora {

// A header cell of an accessible grid: a column's caption, a table's row
// header, or (a row header of section -1) the corner between the two.
class AccessibleGridHeader : public QAccessibleInterface
{
public:
    AccessibleGridHeader(QAbstractItemView *view, Qt::Orientation orientation, int section);

    Qt::Orientation orientation() const { return m_orientation; }
    int section() const { return m_section; }

    bool isValid() const override;
    QObject *object() const override { return nullptr; }
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;

private:
    bool isCorner() const { return m_orientation == Qt::Vertical && m_section < 0; }

    QPointer<QAbstractItemView> m_view;
    Qt::Orientation m_orientation;
    int m_section;
};

} // namespace tessora
