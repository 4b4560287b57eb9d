#pragma once

#include <QWidget>

class QToolButton;

namespace tessora {

class RatioSpinBox;

// The cell editor of a selected ratio: the spin box between two fast buttons
// that step by 10. The buttons take no focus, so clicking them keeps the edit
// open; it is committed when Enter is pressed or focus leaves the editor.
class RatioEditor : public QWidget
{
    Q_OBJECT

public:
    explicit RatioEditor(QWidget *parent = nullptr);

    RatioSpinBox *spinBox() const { return m_spin; }
    QToolButton *fastDownButton() const { return m_fastDown; }
    QToolButton *fastUpButton() const { return m_fastUp; }

    static constexpr int kFastStep = 10;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    RatioSpinBox *m_spin;
    QToolButton *m_fastDown;
    QToolButton *m_fastUp;
};

} // namespace tessora
