#pragma once

#include <QPixmap>
#include <QProxyStyle>

namespace tessora {

// The application's style: the desktop's (or -style's), drawing the same
// pixels, with some costs taken out of it.
//
// A menu bar asks for the icon of its overflow button when it is built, and
// Qt loads a standard icon by asking every image-format plug-in (gif, ico,
// jpeg) whether it reads the file, mapping them all before the first paint.
// The button shows only when the menus do not fit, so this style hands out an
// icon that asks the real style on first use.
//
// A grid cell is painted after the style lays out its check box, icon and
// text, and that layout measures the text (shaping it) even where the text
// takes the whole cell anyway. Over Fusion, for a cell with neither check box
// nor icon whose text fills the whole cell, this style gives the rectangles
// without measuring: every repaint of the grids spares each text one
// shaping. It also draws such a cell's whole text from the layout that found
// it fits, where Fusion would lay it out a second time to draw it.
//
// Fusion draws a group box's frame from an image it loads by name on every
// paint, which asks the file's time and the time zone each time; a pointer
// moving onto a level button repaints that frame behind it. Over Fusion this
// style draws the frame the same way from the image decoded once, at start
// without asking any image-format plug-in.
class ApplicationStyle : public QProxyStyle
{
    Q_OBJECT

public:
    // Wraps `base`, taking it over; install with QApplication::setStyle.
    explicit ApplicationStyle(QStyle *base);

    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
    QRect subElementRect(SubElement element, const QStyleOption *option,
                         const QWidget *widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;

    // Wraps the application's current style (the desktop's, or -style's).
    static void install();

private:
    // Whether the base style is Fusion, whose placing and drawing of cells
    // and group boxes this style repeats.
    bool m_overFusion = false;
    // Fusion's group box frame; null over any other style.
    QPixmap m_groupBoxFrame;
};

} // namespace tessora
