#pragma once

#include "itemroles.h"

#include <QLineEdit>

#include <optional>

namespace tessora {

// The cell editor of a quantity: plain text read as a decimal the same way
// in every locale. A value its rule refuses is not committed; the reason is
// shown beside the cell and the typed text stays for correction.
class NumberEditor : public QLineEdit
{
    Q_OBJECT

public:
    explicit NumberEditor(QWidget *parent = nullptr);

    void setRule(NumberRule rule) { m_rule = std::move(rule); }
    void setValue(double value);
    // The typed value when the rule takes it.
    std::optional<double> value() const;
    // Why the typed text cannot be taken; empty when it can.
    QString problem() const;
    // Shows the reason beside the cell.
    void showProblem();

private:
    NumberRule m_rule;
};

} // namespace tessora
