/*
 * Converts cell values to and from QVariant for the grid and turns a value into its shown text.
 * Null travels as an invalid QVariant both ways. displayText leaves null and Boolean cells blank,
 * formats finite currency numbers itself and hands everything else to formatCell.
 */
#include "cellvariant.h"

#include <cmath>

namespace tessora {

QVariant toVariant(const CellValue &value)
{
    switch (value.kind()) {
    case CellValue::Kind::Null:
        return {};
    case CellValue::Kind::Boolean:
        return value.booleanValue();
    case CellValue::Kind::String:
        return QString::fromStdU16String(value.textValue());
    default:
        // Every other kind becomes a double, so an integer reaches an editor as a floating value.
        return value.toFloat(NullConversion::Strict);
    }
}

CellValue fromVariant(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Bool:
        return CellValue::boolean(value.toBool());
    case QMetaType::QString:
        return CellValue::text(value.toString().toStdU16String());
    // Only Int and LongLong give integer cells; every other type falls through to real.
    case QMetaType::Int:
    case QMetaType::LongLong:
        return CellValue::integer(value.toLongLong());
    default:
        return CellValue::real(value.toDouble());
    }
}

QString displayText(const CellValue &value, DisplayFormat format, const QLocale &locale)
{
    if (value.isNull() || value.kind() == CellValue::Kind::Boolean)
        return {};
    const double x = value.isNumber() ? value.toFloat(NullConversion::Strict) : 0.0;
    if (format == DisplayFormat::Currency && value.isNumber() && std::isfinite(x)) {
        // The amounts are yuan whatever the desktop's language: "¥" and the
        // figures rounded as the calculator rounds them; the locale gives
        // only the separators (and money is always grouped).
        const std::string digits = formatFixed(x, 2);
        // Example: if formatFixed gives "-1234.57", the sign is set aside, 1234.57 is formatted
        // with grouping, and an English locale yields "-¥1,234.57".
        const bool negative = digits[0] == '-';
        const double rounded = QString::fromStdString(digits).toDouble();
        QLocale grouped = locale;
        // Grouping is forced on even where the locale omits it.
        grouped.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
        const QString amount = QStringLiteral("¥") + grouped.toString(std::abs(rounded), 'f', 2);
        return negative ? grouped.negativeSign() + amount : amount;
    }
    return QString::fromStdString(formatCell(value, format));
}

} // namespace tessora
