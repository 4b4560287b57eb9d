#pragma once

#include <QWidget>

namespace tessora {

// Holds one widget in a layout, passes its size hints on, and relays the
// layout out only when one of them changed. A label's new text asks for a
// new layout every time, and a word-wrapped label's makes the window's whole
// column measure its height for width again; a figure that changes on every
// click seldom changes the label's size.
class LayoutFence : public QWidget
{
    Q_OBJECT

public:
    // Takes `content` as its child, filling the fence.
    explicit LayoutFence(QWidget *content, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // What a layout reads of the content, at the fence's width.
    struct Hints
    {
        QSize size;
        QSize minimum;
        int heightForWidth = -1;
        bool operator==(const Hints &) const = default;
    };
    Hints hints() const;
    void relayOutIfChanged();

    QWidget *m_content;
    Hints m_laidOut; // the hints the last layout had
};

} // namespace tessora
