#pragma once

#include "itemroles.h"
#include "table.h"

#include <QLocale>
#include <QVariant>

#include <functional>
#include <string>

namespace tessora {

// Explains a computed cell (row, item) in words; empty when there is nothing
// to explain.
using ToolTipSource = std::function<std::string(int row, int item)>;

// How the grid adapters present one cell of a table, shared by the flat and
// the grouped adapter.
struct CellPresentation
{
    EditorKind editor = EditorKind::None;
    Qt::Alignment alignment;
    QLocale locale;
    const ToolTipSource *tips = nullptr;
};

QVariant cellData(const Table &table, int row, int item, int role, const CellPresentation &how);
Qt::ItemFlags cellFlags(EditorKind editor);
// Writes a user's value into the table (no calculation follows). False when
// the role does not fit the cell's editor.
bool writeCell(Table &table, int row, int item, const QVariant &value, int role, EditorKind editor);
// Numbers right, texts left, both vertically centred.
Qt::Alignment defaultAlignment(const Table &table, int item);

} // namespace tessora
