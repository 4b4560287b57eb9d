#pragma once

#include "cellvalue.h"
#include "displayformat.h"

#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace tessora {

// The value kind a table keeps for one of its items.
enum class ItemKind
{
    String,
    Boolean,
    Float
};

// What a table keeps about one of its items: its caption (UTF-8), value kind
// and display format.
struct ItemInfo
{
    const char *caption;
    ItemKind kind;
    DisplayFormat format;
};

// A rectangle of cells: rows firstRow to lastRow, items firstItem to lastItem.
struct CellRange
{
    int firstRow;
    int lastRow;
    int firstItem;
    int lastItem;

    bool operator==(const CellRange &) const = default;
};

// Told by a table which cells changed, after one write or one batch of writes:
// disjoint rectangles that cover exactly the cells whose value changed (kind
// or bits), so a view repaints those and nothing else. A write of the value a
// cell already holds is not reported.
class TableObserver
{
public:
    virtual ~TableObserver() = default;
    virtual void cellsChanged(std::span<const CellRange> ranges) = 0;
};

// A view that may hold an open cell editor whose value is not yet in the
// table. Operations ask it to post that value before they read.
class PendingEditCommitter
{
public:
    virtual ~PendingEditCommitter() = default;
    virtual void commitPendingEdit() = 0;
};

// A fixed grid of cell values: rows and items are set at construction and
// never change. A write stores the value under the item's kind and tells the
// observers; it never triggers a calculation.
class Table
{
public:
    Table(std::vector<ItemInfo> items, int rowCount);
    virtual ~Table() = default;

    Table(const Table &) = delete;
    Table &operator=(const Table &) = delete;

    int rowCount() const { return m_rowCount; }
    int itemCount() const { return static_cast<int>(m_items.size()); }
    const ItemInfo &itemInfo(int item) const { return m_items.at(static_cast<std::size_t>(item)); }
    ItemKind itemKind(int item) const { return itemInfo(item).kind; }

    const CellValue &cell(int row, int item) const { return m_cells[index(row, item)]; }
    // Numbers written into a float item are held as doubles; a value that does
    // not fit the item's kind raises a conversion error.
    void setCell(int row, int item, const CellValue &value);

    // Unchecked access for the calculation, which knows the shape of its
    // tables: no bounds check and no conversion. The cells of one row, in
    // item order.
    const CellValue *rowCells(int row) const { return m_cells.data() + offset(row, 0); }

    // Writes into one row for the calculation: unchecked and unconverted, a
    // float or null only into a float item, a boolean only into a boolean
    // item. A write that changes nothing is not reported.
    class RowWriter
    {
    public:
        RowWriter(Table &table, int row)
            : m_table(table), m_row(row), m_cells(table.m_cells.data() + table.offset(row, 0))
        {
        }
        void setFloat(int item, std::optional<double> x)
        {
            if (m_cells[item].assignFloat(x))
                m_table.changed(m_row, item);
        }
        void setBoolean(int item, bool b)
        {
            if (m_cells[item].assignBoolean(b))
                m_table.changed(m_row, item);
        }

    private:
        Table &m_table;
        int m_row;
        CellValue *m_cells;
    };

    void addObserver(TableObserver *observer);
    void removeObserver(TableObserver *observer);

    void setPendingEditCommitter(PendingEditCommitter *committer) { m_committer = committer; }
    void commitPendingEdit();

    // The items with a cell changed since the last call, one bit each: lets
    // the one reader that keeps a copy of some items know whether it holds.
    std::uint64_t takeChangedItems() { return std::exchange(m_changedSinceTaken, 0); }

    // Collects the writes made while it lives into one notification, sent
    // when the outermost batch ends.
    class UpdateBatch
    {
    public:
        explicit UpdateBatch(Table &table);
        ~UpdateBatch();
        UpdateBatch(const UpdateBatch &) = delete;
        UpdateBatch &operator=(const UpdateBatch &) = delete;

    private:
        Table &m_table;
    };

private:
    std::size_t offset(int row, int item) const
    {
        return static_cast<std::size_t>(row * m_itemCount + item);
    }
    std::size_t index(int row, int item) const
    {
        if (row < 0 || row >= m_rowCount || item < 0 || item >= m_itemCount)
            outOfRange(row, item);
        return offset(row, item);
    }
    [[noreturn]] static void outOfRange(int row, int item);
    void changed(int row, int item)
    {
        m_changedItems[static_cast<std::size_t>(row)] |= std::uint64_t{1} << item;
        m_changedSinceTaken |= std::uint64_t{1} << item;
        m_dirty = true;
        if (m_batchDepth == 0)
            flush();
    }
    void flush();
    void collectRanges();

    std::vector<ItemInfo> m_items;
    int m_itemCount;
    int m_rowCount;
    std::vector<CellValue> m_cells;
    std::vector<TableObserver *> m_observers;
    PendingEditCommitter *m_committer = nullptr;
    int m_batchDepth = 0;
    bool m_dirty = false;
    bool m_flushing = false;
    // Per row, one bit for each item changed since the last notification.
    std::vector<std::uint64_t> m_changedItems;
    // One bit for each item changed since takeChangedItems().
    std::uint64_t m_changedSinceTaken = 0;
    // The rectangles of one notification; room for the most there can be is
    // reserved up front, so notifying never allocates.
    std::vector<CellRange> m_ranges;
};

} // namespace tessora
