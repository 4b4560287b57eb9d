#pragma once

#include "ratiotext.h"

#include <QAbstractSpinBox>
#include <QVariant>

#include <optional>

namespace tessora {

// A spin box for a ratio from 0 to 100 that can also be empty. Its text is
// kept exactly as typed: nothing is cut or thrown away while typing. It is
// read by parseRatio, the reader tessora-calc uses too, so a text means the
// same number in every locale and in both programs, and a text that is no
// ratio is never turned into one: it stays for the user to correct.
// The value is the text itself, not a rounded copy of it.
class RatioSpinBox : public QAbstractSpinBox
{
    Q_OBJECT

public:
    explicit RatioSpinBox(QWidget *parent = nullptr);

    // What the text reads as.
    RatioReading reading() const;
    // An invalid QVariant when empty, the ratio as a double, or nothing when
    // the text is no ratio.
    std::optional<QVariant> ratio() const;
    // Shows a ratio (an invalid QVariant: empty) as the shortest plain text
    // that reads back as exactly it.
    void setRatio(const QVariant &ratio);
    // Whether the box shows this ratio as set, bit for bit.
    bool isShowing(const QVariant &ratio) const;

    void setPlaceholderText(const QString &text);
    QString placeholderText() const;

    // Steps from the ratio in the text (from 0 when empty) and stays within 0
    // to 100; a text that is no ratio is not stepped.
    void stepBy(int steps) override;
    // Anything may be typed: a text that is no ratio is Intermediate, so it
    // stays in the box, and is refused when the edit is committed.
    QValidator::State validate(QString &input, int &pos) const override;

    static constexpr double kMaximum = 100;

signals:
    // The user changed the text.
    void textEdited(const QString &text);
    // A step was asked for while the text is no ratio.
    void stepRefused();

protected:
    StepEnabled stepEnabled() const override;

private:
    std::optional<QVariant> m_shown; // the ratio setRatio showed last
};

} // namespace tessora
