#include "cellvariant.h"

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
    if (format == DisplayFormat::Currency && value.isNumber())
        return locale.toCurrencyString(value.toFloat(NullConversion::Strict));
    return QString::fromStdString(formatCell(value, format));
}

} // namespace tessora
