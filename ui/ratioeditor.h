#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QToolButton;

namespace tessora {

class RatioSpinBox;

// The cell editor of a selected ratio: the spin box between two fast buttons
// that step by 10. The buttons take no focus, so clicking them keeps the edit
// open; it is committed when Enter is pressed or focus leaves the editor.
// A message can be shown beside the cell, just below it: why a text is
// refused, or a hint on what to type.
class RatioEditor : public QWidget
{
    Q_OBJECT

public:
    explicit RatioEditor(QWidget *parent = nullptr);
    ~RatioEditor() override;

    RatioSpinBox *spinBox() const { return m_spin; }
    QToolButton *fastDownButton() const { return m_fastDown; }
    QToolButton *fastUpButton() const { return m_fastUp; }

    // Whether the text can be committed: a ratio from 0 to 100, or empty.
    bool hasAcceptableText() const;
    // Says beside the cell why the text cannot be committed.
    void showRefusal();
    // Says beside the cell what to type, and in the empty box too.
    void showHint(const QString &hint);
    // The message beside the cell; null until one is shown.
    QLabel *message() const;

    static constexpr int kFastStep = 10;
    static QString refusalText();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void showMessage(const QString &text, bool error);
    void hideMessage();

    RatioSpinBox *m_spin;
    QToolButton *m_fastDown;
    QToolButton *m_fastUp;
    // A child of the window, so the grid's viewport does not clip it.
    QPointer<QLabel> m_message;
};

} // namespace tessora
