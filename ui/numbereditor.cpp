/*
 * Reads the editor's text as a decimal through parseDecimal and checks it against a NumberRule.
 * value() yields the number only when it parses and the rule reports nothing, problem() returns
 * the rule's wording, and showProblem() puts that wording in a tooltip under the editor.
 */
#include "numbereditor.h"

#include "decimaltext.h"
#include "displayformat.h"

#include <QToolTip>

#include <limits>

namespace tessora {

NumberEditor::NumberEditor(QWidget *parent) : QLineEdit(parent)
{
    setObjectName(QStringLiteral("numberEditor"));
}

void NumberEditor::setValue(double value)
{
    // The shortest text of the stored double: unchanged, it reads back the same.
    setText(QString::fromStdString(formatShortest(value)));
}

std::optional<double> NumberEditor::value() const
{
    const std::optional<double> typed = parseDecimal(text().toStdString());
    if (!typed || (m_rule.problem && !m_rule.problem(*typed).empty()))
        return std::nullopt;
    return typed;
}

QString NumberEditor::problem() const
{
    const std::optional<double> typed = parseDecimal(text().toStdString());
    // Text that is no number reaches the rule as NaN, so the rule itself words the message for
    // unreadable text.
    const double x = typed ? *typed : std::numeric_limits<double>::quiet_NaN();
    return m_rule.problem ? QString::fromStdString(m_rule.problem(x)) : QString();
}

void NumberEditor::showProblem()
{
    QToolTip::showText(mapToGlobal(QPoint(0, height())), problem(), this);
}

} // namespace tessora
