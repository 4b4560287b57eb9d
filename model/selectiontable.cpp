#include "selectiontable.h"

#include "statisticstable.h"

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
        setCell(r, Category, CellValue::text(r < 5 ? u"Z1" : r < 7 ? u"Z2" : u"Z3"));
        setCell(r, SubItem, CellValue::text(StatisticsTable::referenceName(r)));
        setCell(r, Enabled, CellValue::boolean(false));
    }
}

} // namespace tessora
