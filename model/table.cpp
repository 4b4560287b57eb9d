#include "table.h"

#include "calculationerror.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace tessora {
namespace {

CellValue storedAs(ItemKind kind, const CellValue &value)
{
    if (value.isNull())
        return value;
    switch (kind) {
    case ItemKind::Float:
        if (value.kind() == CellValue::Kind::Float)
            return value;
        if (value.isNumber())
            return CellValue::real(value.toFloat(NullConversion::Strict));
        break;
    case ItemKind::Boolean:
        if (value.kind() == CellValue::Kind::Boolean)
            return value;
        break;
    case ItemKind::String:
        if (value.kind() == CellValue::Kind::String)
            return value;
        break;
    }
    throw CalculationError(CalculationError::Kind::InvalidConversion);
}

} // namespace

Table::Table(std::vector<ItemInfo> items, int rowCount)
    : m_items(std::move(items)), m_itemCount(static_cast<int>(m_items.size())),
      m_rowCount(rowCount), m_cells(static_cast<std::size_t>(rowCount) * m_items.size())
{
}

void Table::outOfRange(int row, int item)
{
    throw std::out_of_range("cell (" + std::to_string(row) + ", " + std::to_string(item) +
                            ") is outside the table");
}

void Table::setCell(int row, int item, const CellValue &value)
{
    CellValue &target = m_cells[index(row, item)];
    const ItemKind kind = m_items[static_cast<std::size_t>(item)].kind;
    if (kind == ItemKind::Float && value.kind() == CellValue::Kind::Float) {
        // The common case of the calculations: no conversion, no copy.
        if (target.isIdenticalTo(value))
            return;
        target = value;
    } else {
        CellValue stored = storedAs(kind, value);
        if (target.isIdenticalTo(stored))
            return;
        target = std::move(stored);
    }
    changed(row, item);
}

void Table::addObserver(TableObserver *observer)
{
    if (std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        m_observers.push_back(observer);
}

void Table::removeObserver(TableObserver *observer)
{
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer),
                      m_observers.end());
}

void Table::commitPendingEdit()
{
    if (m_committer)
        m_committer->commitPendingEdit();
}

void Table::changed(int row, int item)
{
    if (!m_dirty) {
        m_dirty = true;
        m_dirtyRows[0] = m_dirtyRows[1] = row;
        m_dirtyItems[0] = m_dirtyItems[1] = item;
    } else {
        m_dirtyRows[0] = std::min(m_dirtyRows[0], row);
        m_dirtyRows[1] = std::max(m_dirtyRows[1], row);
        m_dirtyItems[0] = std::min(m_dirtyItems[0], item);
        m_dirtyItems[1] = std::max(m_dirtyItems[1], item);
    }
    if (m_batchDepth == 0)
        flush();
}

void Table::flush()
{
    if (!m_dirty)
        return;
    m_dirty = false;
    for (TableObserver *observer : m_observers)
        observer->cellsChanged(m_dirtyRows[0], m_dirtyRows[1], m_dirtyItems[0], m_dirtyItems[1]);
}

Table::UpdateBatch::UpdateBatch(Table &table) : m_table(table)
{
    ++m_table.m_batchDepth;
}

Table::UpdateBatch::~UpdateBatch()
{
    if (--m_table.m_batchDepth == 0)
        m_table.flush();
}

} // namespace tessora
