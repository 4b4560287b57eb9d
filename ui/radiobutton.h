#pragma once

#include <QRadioButton>

namespace tessora {

// A radio button that measures where it takes clicks once, not on every
// press, release and pointer move: the style finds that place by laying out
// and shaping the caption, which was a fifth of a level button's press.
class RadioButton : public QRadioButton
{
    Q_OBJECT

public:
    using QRadioButton::QRadioButton;

protected:
    bool hitButton(const QPoint &pos) const override;
    void changeEvent(QEvent *event) override;

private:
    // The place, and the size and caption it was measured for.
    mutable QRect m_clickRect;
    mutable QSize m_measuredSize;
    mutable QString m_measuredText;
};

} // namespace tessora
