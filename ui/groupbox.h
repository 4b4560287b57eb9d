#pragma once

#include <QGroupBox>

namespace tessora {

// A group box that draws its title only when the title is to be repainted.
// A button inside a group box is repainted over the box's background, and
// the style lays out and shapes the title's text on every paint, though none
// of it shows outside the title; a level click repaints two such buttons, and
// a press or a pointer moving onto one repaints it too.
class GroupBox : public QGroupBox
{
    Q_OBJECT

public:
    using QGroupBox::QGroupBox;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace tessora
