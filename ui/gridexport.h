#pragma once

#include <QString>

class QAbstractItemView;
class QMimeData;

namespace tessora {

// What a grid shows, ready for the clipboard or a printed sheet: the
// displayed text of the visible columns in their order, group rows included.
struct GridExport
{
    QString text; // tab-separated, one line per row
    QString html; // a table with band and column captions and group rows
};

// The whole grid, or only the rows and columns of its selected cells (cells
// inside that range that are not selected stay empty).
GridExport exportGrid(const QAbstractItemView &view, bool selectionOnly);

// Both forms for the clipboard; null when only the selection is asked for
// and nothing is selected.
QMimeData *gridMimeData(const QAbstractItemView &view, bool selectionOnly);

} // namespace tessora
