#pragma once

#include <QDoubleSpinBox>
#include <QVariant>

#include <optional>

namespace tessora {

// A spin box for a ratio from 0 to 100 that can also be empty. Empty is held
// as a value below the range (the minimum) and shown as no text, so an
// emptied box reports null rather than 0. Typed decimals are kept.
class RatioSpinBox : public QDoubleSpinBox
{
    Q_OBJECT

public:
    explicit RatioSpinBox(QWidget *parent = nullptr);

    // Null (an invalid QVariant) when empty, else the ratio as a double.
    QVariant ratio() const;
    void setRatio(const QVariant &ratio);
    bool isEmpty() const { return value() == minimum(); }

    // A typed ratio: null for an empty text, nothing when the text is no ratio
    // from 0 to 100. Digits with the locale's decimal point or ".", and a
    // trailing "%" allowed.
    static std::optional<QVariant> parseRatio(const QString &text, const QLocale &locale);

    void stepBy(int steps) override;
    QString textFromValue(double value) const override;
    double valueFromText(const QString &text) const override;
    QValidator::State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;

protected:
    StepEnabled stepEnabled() const override;

private:
    static constexpr double kEmpty = -1;
    static constexpr double kMaximum = 100;
};

} // namespace tessora
