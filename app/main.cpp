// tessora: the desktop window.
#include "projectcontroller.h"
#include "qttranslations.h"
#include "uform_zps.h"
#include "windowcommandline.h"

#include <QApplication>
#include <QIcon>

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

    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 256})
        icon.addFile(QStringLiteral(":/icons/tessora-%1.png").arg(size), QSize(size, size));
    QApplication::setWindowIcon(icon);

    tessora::TForm_ZPS form;
    form.show();
    // `tessora FILE`, as a file manager starts it for a .tessora file.
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() > 1)
        form.project().openFile(arguments.at(1));
    return QApplication::exec();
}
