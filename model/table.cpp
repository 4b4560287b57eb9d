/*
 * Implements the cell store under every table. Cells live in one row-major vector. setCell
 * converts a value to the item's kind and records a change only when the stored value differs.
 * Change notification is deferred through UpdateBatch. Changes are kept as one 64-bit item mask
 * per row. flush turns the masks into rectangles (collectRanges) and hands the list to every
 * observer, repeating while the table is dirty again.
 */
#include "table.h"

#include "calculationerror.h"

#include <algorithm>
#include <bit>
#include <stdexcept>
#include <string>
#include <utility>

namespace tessora {
namespace {

CellValue storedAs(ItemKind kind, const CellValue &value)
{
    // A null is stored as null in an item of any kind.
    if (value.isNull())
        return value;
    switch (kind) {
    case ItemKind::Float:
        if (value.kind() == CellValue::Kind::Float)
            return value;
        // Other numeric kinds are converted to a float. Booleans and strings accept only their own
        // kind; anything else throws InvalidConversion.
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
      m_rowCount(rowCount), m_cells(static_cast<std::size_t>(rowCount) * m_items.size()),
      m_changedItems(static_cast<std::size_t>(rowCount))
{
    // One bit per item in a row's change mask.
    if (m_itemCount > 64)
        throw std::invalid_argument("a table has at most 64 items");
    // Changed runs alternate with unchanged cells: at most half the items per row.
    m_ranges.reserve(static_cast<std::size_t>(rowCount) *
                     static_cast<std::size_t>((m_itemCount + 1) / 2));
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
    // Adding the same observer twice registers it once.
    if (std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        m_observers.push_back(observer);
}

void Table::removeObserver(TableObserver *observer)
{
    // Removes every occurrence; removing an observer that is not registered does nothing.
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer),
                      m_observers.end());
}

void Table::commitPendingEdit()
{
    if (m_committer)
        m_committer->commitPendingEdit();
}

void Table::flush()
{
    // A write made by an observer while it is told lands in the next round.
    if (m_flushing)
        return;
    m_flushing = true;
    // Clears the flag on every exit, including when an observer throws, so later flushes are not
    // blocked.
    struct Done
    {
        bool &flag;
        ~Done() { flag = false; }
    } done{m_flushing};
    while (m_dirty) {
        m_dirty = false;
        // With no observers the masks are cleared instead of collected, so an observer added later
        // is not told of old changes.
        if (m_observers.empty()) {
            std::fill(m_changedItems.begin(), m_changedItems.end(), 0);
            continue;
        }
        collectRanges();
        for (TableObserver *observer : m_observers)
            observer->cellsChanged(m_ranges);
    }
}

// Each row's runs of changed items, and a run with the same items in the row
// above extends that rectangle downwards.
void Table::collectRanges()
{
    m_ranges.clear();
    for (int row = 0; row < m_rowCount; ++row) {
        // Reading a row's mask also resets it to 0.
        std::uint64_t mask = std::exchange(m_changedItems[static_cast<std::size_t>(row)], 0);
        while (mask != 0) {
            const int first = std::countr_zero(mask);
            // E.g. mask 0b1101: first 0 and length 1 give the run 0–0; after clearing, first 2 and
            // length 2 give the run 2–3.
            const int length = std::countr_one(mask >> first);
            const int last = first + length - 1;
            // A run of all 64 bits is cleared directly, since shifting by 64 is undefined.
            mask &= length == 64 ? 0 : ~(((std::uint64_t{1} << length) - 1) << first);
            // Only a range ending on the row just above, with the same first and last item, is
            // extended. So a 2–3 run in rows 4 and 5 becomes one range covering rows 4–5.
            const auto above =
                std::find_if(m_ranges.begin(), m_ranges.end(), [&](const CellRange &r) {
                    return r.lastRow == row - 1 && r.firstItem == first && r.lastItem == last;
                });
            if (above != m_ranges.end())
                above->lastRow = row;
            else
                m_ranges.push_back({row, row, first, last});
        }
    }
}

Table::UpdateBatch::UpdateBatch(Table &table) : m_table(table)
{
    ++m_table.m_batchDepth;
}

Table::UpdateBatch::~UpdateBatch()
{
    // Batches nest; only the outermost one to end flushes, so changes made under nested batches
    // are reported together.
    if (--m_table.m_batchDepth == 0)
        m_table.flush();
}

} // namespace tessora
