/*
 * Builds the selection grid with one row per row definition, filling in the category code and item
 * name and starting every item disabled; the ratio cells are left as constructed.
 */
#include "selectiontable.h"

namespace tessora {

SelectionTable::SelectionTable()
    : Table(
          {
              {"分类", ItemKind::String, DisplayFormat::Text},
              {"分项", ItemKind::String, DisplayFormat::Text},
              {"是否启用", ItemKind::Boolean, DisplayFormat::CheckBox},
              {"选用比例", ItemKind::Float, DisplayFormat::Percent0},
          },
          kRowCount)
{
    for (int r = 0; r < kRowCount; ++r) {
        const RowDefinition &row = rowDefinition(r);
        setCell(r, Category, CellValue::text(categoryDefinition(row.category).code));
        setCell(r, SubItem, CellValue::text(row.name));
        setCell(r, Enabled, CellValue::boolean(false));
    }
}

} // namespace tessora
