#include "ratiospinbox.h"

#include <algorithm>

namespace tessora {

RatioSpinBox::RatioSpinBox(QWidget *parent) : QDoubleSpinBox(parent)
{
    // Enough decimals that the spin box never rounds a typed or stored ratio.
    setDecimals(17);
    setRange(kEmpty, kMaximum);
    setSingleStep(1);
    setValue(kEmpty);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setAccelerated(true);
    setKeyboardTracking(false);
}

QVariant RatioSpinBox::ratio() const
{
    return isEmpty() ? QVariant() : QVariant(value());
}

void RatioSpinBox::setRatio(const QVariant &ratio)
{
    if (!ratio.isValid() || ratio.isNull()) {
        setValue(kEmpty);
        return;
    }
    setValue(std::clamp(ratio.toDouble(), 0.0, kMaximum));
}

void RatioSpinBox::stepBy(int steps)
{
    // Steps from what has been typed so far. From empty, stepping starts at 0;
    // stepping never empties the box.
    interpretText();
    const double from = isEmpty() ? 0.0 : value();
    setValue(std::clamp(from + steps * singleStep(), 0.0, kMaximum));
    selectAll();
}

QAbstractSpinBox::StepEnabled RatioSpinBox::stepEnabled() const
{
    if (isEmpty())
        return StepUpEnabled | StepDownEnabled;
    StepEnabled enabled;
    if (value() > 0)
        enabled |= StepDownEnabled;
    if (value() < kMaximum)
        enabled |= StepUpEnabled;
    return enabled;
}

QString RatioSpinBox::textFromValue(double value) const
{
    if (value == kEmpty)
        return {};
    // The shortest text that reads back as the same number: "45", "33.33",
    // "0.00001" (never an exponent, which the validator would refuse).
    QString text = locale().toString(value, 'f', QLocale::FloatingPointShortest);
    return text.remove(locale().groupSeparator());
}

std::optional<QVariant> RatioSpinBox::parseRatio(const QString &text, const QLocale &locale)
{
    QString t = text.trimmed();
    if (t.endsWith(QLatin1Char('%')))
        t.chop(1);
    if (t.isEmpty())
        return QVariant();
    const QChar point = locale.decimalPoint().at(0);
    if (t.count(point) + (point == QLatin1Char('.') ? 0 : t.count(QLatin1Char('.'))) > 1)
        return std::nullopt;
    for (const QChar c : t)
        if (!c.isDigit() && c != point && c != QLatin1Char('.'))
            return std::nullopt;
    bool ok = false;
    double v = locale.toDouble(t, &ok);
    if (!ok)
        v = t.toDouble(&ok); // a "." typed under a locale with another decimal point
    if (!ok || v < 0 || v > kMaximum)
        return std::nullopt;
    return QVariant(v);
}

double RatioSpinBox::valueFromText(const QString &text) const
{
    const std::optional<QVariant> ratio = parseRatio(text, locale());
    if (!ratio)
        return value();
    return ratio->isValid() ? ratio->toDouble() : kEmpty;
}

QValidator::State RatioSpinBox::validate(QString &input, int &) const
{
    QString t = input.trimmed();
    if (t.endsWith(QLatin1Char('%')))
        t.chop(1);
    if (t.isEmpty())
        return QValidator::Acceptable;
    const QChar point = locale().decimalPoint().at(0);
    int points = 0;
    for (const QChar c : t) {
        if (c == point || c == QLatin1Char('.'))
            ++points;
        else if (!c.isDigit())
            return QValidator::Invalid;
    }
    if (points > 1)
        return QValidator::Invalid;
    if (t == point || t == QLatin1String("."))
        return QValidator::Intermediate;
    bool ok = false;
    double v = locale().toDouble(t, &ok);
    if (!ok)
        v = t.toDouble(&ok);
    if (!ok)
        return QValidator::Intermediate;
    return v <= kMaximum ? QValidator::Acceptable : QValidator::Invalid;
}

void RatioSpinBox::fixup(QString &input) const
{
    if (input.trimmed().isEmpty())
        input.clear();
}

} // namespace tessora
