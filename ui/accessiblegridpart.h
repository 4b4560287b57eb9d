#pragma once

#include <QAccessibleInterface>
#include <QPointer>

class QAbstractItemView;

namespace tessora {

class AccessibleGrid;

// What a cell and a header cell of an accessible grid share: a leaf of the
// grid's accessible tree, with no object of its own, whose parent is the grid.
class AccessibleGridPart : public QAccessibleInterface
{
public:
    QObject *object() const override { return nullptr; }
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }

protected:
    explicit AccessibleGridPart(QAbstractItemView *view) : m_view(view) {}

    // The grid's interface; nullptr once the view is gone.
    AccessibleGrid *grid() const;

    QPointer<QAbstractItemView> m_view;
};

} // namespace tessora
