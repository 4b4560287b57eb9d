/*
 * Binds one table to a grid model for the adapter's whole lifetime, registering as the table's
 * observer on construction and removing itself on destruction. Reads, flags and writes go to
 * shared cell helpers, together with the subclass's editor kind and alignment and the adapter's
 * locale and tips.
 */
#include "celladapter.h"

namespace tessora {

CellAdapter::CellAdapter(Table &table) : m_table(table)
{
    m_table.addObserver(this);
}

CellAdapter::~CellAdapter()
{
    m_table.removeObserver(this);
}

void CellAdapter::setLocale(const QLocale &locale)
{
    m_locale = locale;
    // An empty table reports nothing; its range would end at row -1.
    if (m_table.rowCount() > 0) {
        // One range covering every row and item makes the view repaint all of its cells in the new
        // locale.
        const CellRange all{0, m_table.rowCount() - 1, 0, m_table.itemCount() - 1};
        cellsChanged({&all, 1});
    }
}

QVariant CellAdapter::cellData(int row, int item, int role) const
{
    return tessora::cellData(m_table, row, item, role,
                             {editorKind(item), alignment(item), m_locale, &m_tips});
}

Qt::ItemFlags CellAdapter::cellFlags(int item) const
{
    return tessora::cellFlags(editorKind(item));
}

bool CellAdapter::writeCell(int row, int item, const QVariant &value, int role)
{
    // The table reports the change back through cellsChanged.
    return tessora::writeCell(m_table, row, item, value, role, editorKind(item));
}

Qt::Alignment CellAdapter::alignment(int item) const
{
    return defaultAlignment(m_table, item);
}

} // namespace tessora
