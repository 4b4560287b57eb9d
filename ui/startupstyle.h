#pragma once

#include <QProxyStyle>

namespace tessora {

// The application's style, unchanged but for when it loads two icons. A menu
// bar asks for the icon of its overflow button when it is built, and Qt loads
// a standard icon by asking every image-format plug-in (gif, ico, jpeg)
// whether it reads the file, mapping them all before the first paint. The
// button shows only when the menus do not fit, so this style hands out an
// icon that asks the real style on first use.
class StartupStyle : public QProxyStyle
{
    Q_OBJECT

public:
    // Wraps `base`, taking it over; install with QApplication::setStyle.
    explicit StartupStyle(QStyle *base);

    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;

    // Wraps the application's current style (the desktop's, or -style's),
    // and puts the group box frame's image where that style will look for
    // it: the window's start-up then asks no image-format plug-in anything.
    static void install();
};

} // namespace tessora
