#pragma once

#include "cellvalue.h"
#include "displayformat.h"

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

// Told by a table which cells changed: the rectangle of rows and items that
// one write, or one batch of writes, touched.
class TableObserver
{
public:
    virtual ~TableObserver() = default;
    virtual void cellsChanged(int firstRow, int lastRow, int firstItem, int lastItem) = 0;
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

    void addObserver(TableObserver *observer);
    void removeObserver(TableObserver *observer);

    void setPendingEditCommitter(PendingEditCommitter *committer) { m_committer = committer; }
    void commitPendingEdit();

    // Collects the writes made while it lives into one notification.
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
    std::size_t index(int row, int item) const
    {
        if (row < 0 || row >= m_rowCount || item < 0 || item >= m_itemCount)
            outOfRange(row, item);
        return static_cast<std::size_t>(row * m_itemCount + item);
    }
    [[noreturn]] static void outOfRange(int row, int item);
    void changed(int row, int item);
    void flush();

    std::vector<ItemInfo> m_items;
    int m_itemCount;
    int m_rowCount;
    std::vector<CellValue> m_cells;
    std::vector<TableObserver *> m_observers;
    PendingEditCommitter *m_committer = nullptr;
    int m_batchDepth = 0;
    bool m_dirty = false;
    int m_dirtyRows[2] = {0, 0};
    int m_dirtyItems[2] = {0, 0};
};

} // namespace tessora
