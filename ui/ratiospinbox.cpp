/*
 * Implements a spin box whose value is its text: reading, ratio, validate and the stepping code
 * each parse the current text with parseRatio, so no stored number can drift from what is shown.
 * setRatio writes a ratio through ratioText and remembers it in m_shown, which isShowing compares
 * bit for bit. Steps start from the parsed text, or from 0 when it is empty, and are clamped to
 * the range 0 to kMaximum; text that is no ratio emits stepRefused instead.
 */
#include "ratiospinbox.h"

#include <QLineEdit>

#include <algorithm>
#include <bit>
#include <limits>

namespace tessora {
namespace {

bool identical(const QVariant &a, const QVariant &b)
{
    // Two empty values match; an empty value never matches a number.
    if (!a.isValid() || !b.isValid())
        return a.isValid() == b.isValid();
    // Comparing bit patterns rather than with == makes 0.0 and -0.0 differ and lets a NaN match
    // itself.
    return std::bit_cast<quint64>(a.toDouble()) == std::bit_cast<quint64>(b.toDouble());
}

} // namespace

RatioSpinBox::RatioSpinBox(QWidget *parent) : QAbstractSpinBox(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setAccelerated(true);
    setKeyboardTracking(false);
    // A pasted number is kept whole however long it is; it is refused, or
    // read to the nearest double, but never cut.
    lineEdit()->setMaxLength(std::numeric_limits<int>::max());
    // Only user edits reach this signal; setText in setRatio does not emit textEdited.
    connect(lineEdit(), &QLineEdit::textEdited, this, &RatioSpinBox::textEdited);
}

RatioReading RatioSpinBox::reading() const
{
    return parseRatio(std::u16string_view(text().toStdU16String()));
}

std::optional<QVariant> RatioSpinBox::ratio() const
{
    const RatioReading r = reading();
    if (r)
        return QVariant(*r.value);
    // Empty text is a real result, an invalid QVariant, and is kept apart from nullopt, which
    // means the text is refused.
    if (r.problem == RatioTextProblem::Empty)
        return QVariant();
    return std::nullopt;
}

void RatioSpinBox::setRatio(const QVariant &ratio)
{
    // A null variant counts as empty, like an invalid one; anything else is stored as a double.
    m_shown = ratio.isValid() && !ratio.isNull() ? QVariant(ratio.toDouble()) : QVariant();
    lineEdit()->setText(m_shown->isValid() ? QString::fromStdString(ratioText(m_shown->toDouble()))
                                           : QString());
}

bool RatioSpinBox::isShowing(const QVariant &ratio) const
{
    const QVariant value = ratio.isValid() && !ratio.isNull() ? ratio : QVariant();
    // m_shown stays unset until setRatio is first called, so until then nothing is showing.
    return m_shown && identical(*m_shown, value);
}

void RatioSpinBox::setPlaceholderText(const QString &text)
{
    lineEdit()->setPlaceholderText(text);
}

QString RatioSpinBox::placeholderText() const
{
    return lineEdit()->placeholderText();
}

void RatioSpinBox::stepBy(int steps)
{
    const RatioReading r = reading();
    if (!r && r.problem != RatioTextProblem::Empty) {
        emit stepRefused();
        return;
    }
    const double from = r ? *r.value : 0.0;
    // For example, 95 stepped by +10 gives 105, which is clamped to 100; an empty box stepped by
    // -10 gives 0.
    setRatio(std::clamp(from + steps, 0.0, kMaximum));
    // Selecting the result lets the next keystroke replace it.
    selectAll();
}

QAbstractSpinBox::StepEnabled RatioSpinBox::stepEnabled() const
{
    const RatioReading r = reading();
    // A text that is no ratio takes the step, to say why it cannot be stepped.
    if (!r)
        return StepUpEnabled | StepDownEnabled;
    StepEnabled enabled;
    // At 0 only up is enabled; at 100 only down is enabled.
    if (*r.value > 0)
        enabled |= StepDownEnabled;
    if (*r.value < kMaximum)
        enabled |= StepUpEnabled;
    return enabled;
}

QValidator::State RatioSpinBox::validate(QString &input, int &) const
{
    const RatioReading r = parseRatio(std::u16string_view(input.toStdU16String()));
    // Intermediate keeps the text in the box without letting it count as a value.
    return r || r.problem == RatioTextProblem::Empty ? QValidator::Acceptable
                                                     : QValidator::Intermediate;
}

} // namespace tessora
