/*
 * Cells and header cells take the view's accessible interface as their parent, looked up anew on
 * each call.
 */
#include "accessiblegridpart.h"

#include "accessiblegrid.h"

#include <QAbstractItemView>

namespace tessora {

QAccessibleInterface *AccessibleGridPart::parent() const
{
    return QAccessible::queryAccessibleInterface(m_view);
}

AccessibleGrid *AccessibleGridPart::grid() const
{
    return dynamic_cast<AccessibleGrid *>(parent());
}

} // namespace tessora
