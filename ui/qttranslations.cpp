#include "qttranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace tessora {

bool QtTranslations::install(QCoreApplication &app, const QLocale &language)
{
    if (language.language() != QLocale::Chinese)
        return false;
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // "qt_" names the catalogues of every Qt module; "qtbase_" holds the
    // dialogs and is there on its own in some installations.
    for (const char *catalogue : {"qt", "qtbase"}) {
        auto *translator = new QTranslator(&app);
        if (translator->load(language, QString::fromLatin1(catalogue), QStringLiteral("_"),
                             folder) &&
            QCoreApplication::installTranslator(translator))
            return true;
        delete translator;
    }
    return false;
}

} // namespace tessora
