#pragma once

#include <QObject>

namespace tessora {

// A named column of a grid view: which item of the view's table it shows.
// Its object name is the column's name in the form.
class GridColumn : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int item READ item CONSTANT)

public:
    GridColumn(const QString &name, int item, QObject *parent) : QObject(parent), m_item(item)
    {
        setObjectName(name);
    }

    int item() const { return m_item; }

private:
    int m_item;
};

} // namespace tessora
