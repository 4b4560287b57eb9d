#pragma once

#include "cellvalue.h"
#include "displayformat.h"

#include <QLocale>
#include <QString>
#include <QVariant>

namespace tessora {

// Cell values as Qt sees them: null is an invalid QVariant.
QVariant toVariant(const CellValue &value);
CellValue fromVariant(const QVariant &value);

// The text a grid cell shows: the model's display formats, and money as yuan
// ("¥", two decimals) with the given locale's separators. Booleans show no
// text (a check box does), null shows nothing.
QString displayText(const CellValue &value, DisplayFormat format, const QLocale &locale);

} // namespace tessora
