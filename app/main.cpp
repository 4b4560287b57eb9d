// tessora: the desktop window.
#include "startupimages.h"
#include "uform_zps.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral(TESSORA_NAME));
    QApplication::setApplicationVersion(QStringLiteral(TESSORA_VERSION));
    // Lets the desktop match the window to tessora.desktop (its taskbar icon).
    QApplication::setDesktopFileName(QStringLiteral("tessora"));

    // The sizes a window manager takes at start; the desktop has the others.
    QApplication::setWindowIcon(
        tessora::pngIcon(QStringLiteral(":/icons/tessora-%1.png"), {16, 32, 48}));

    tessora::TForm_ZPS form;
    form.show();
    return QApplication::exec();
}
