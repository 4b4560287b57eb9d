#pragma once

#include "cellroles.h"
#include "table.h"

#include <QLocale>

namespace tessora {

// The per-cell plumbing every grid adapter shares: it reads and writes one
// table directly (no copies), presents its cells in a locale with tips, and is
// told by the table which cells changed. The adapter says, per item, which
// editor a cell has and how it aligns, and maps each changed range to its
// indexes, so a view repaints the changed cells only.
class CellAdapter : public TableObserver
{
public:
    explicit CellAdapter(Table &table);
    ~CellAdapter() override;
    CellAdapter(const CellAdapter &) = delete;
    CellAdapter &operator=(const CellAdapter &) = delete;

    // The locale of numbers and money; every cell is reported changed.
    void setLocale(const QLocale &locale);
    // Where the tooltips of computed cells come from.
    void setToolTipSource(ToolTipSource tips) { m_tips = std::move(tips); }

protected:
    const Table &table() const { return m_table; }
    QVariant cellData(int row, int item, int role) const;
    Qt::ItemFlags cellFlags(int item) const;
    // Writes a user's value into the table; no calculation follows.
    bool writeCell(int row, int item, const QVariant &value, int role);

    virtual EditorKind editorKind(int item) const = 0;
    virtual Qt::Alignment alignment(int item) const;

private:
    Table &m_table;
    QLocale m_locale;
    ToolTipSource m_tips;
};

} // namespace tessora
