// tessora: the desktop window.
#include "applicationstyle.h"
#include "projectcontroller.h"
#include "qttranslations.h"
#include "startupimages.h"
#include "uform_zps.h"
#include "windowcommandline.h"

#include <QApplication>

int main(int argc, char **argv)
{
    if (const std::optional<int> status = tessora::handleWindowCommandLine(argc, argv))
        return *status;

    QApplication app(argc, argv);
    tessora::QtTranslations::install(app);
    QApplication::setApplicationName(QStringLiteral(TESSORA_NAME));
    QApplication::setApplicationVersion(QStringLiteral(TESSORA_VERSION));
    // Lets the desktop match the window to tessora.desktop (its taskbar icon).
    QApplication::setDesktopFileName(QStringLiteral("tessora"));

    tessora::ApplicationStyle::install();
    // The sizes a window manager takes at start; the desktop has the others.
    QApplication::setWindowIcon(
        tessora::pngIcon(QStringLiteral(":/icons/tessora-%1.png"), {16, 32, 48}));

    tessora::TForm_ZPS form;
    form.show();
    // `tessora FILE`, as a file manager starts it for a .tessora file.
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() > 1)
        form.project().openFile(arguments.at(1));
    return QApplication::exec();
}
