#pragma once

#include <QLocale>

class QCoreApplication;

namespace tessora {

// Qt's own dialogs (print, print preview, message box buttons) speak English
// unless Qt's translations are loaded. The window is in Chinese, so on a
// Chinese desktop they are loaded too (Debian: qt6-translations-l10n).
class QtTranslations
{
public:
    // Installs Qt's translations into the application when `language` is
    // Chinese; true when they were found and installed.
    static bool install(QCoreApplication &app, const QLocale &language = QLocale::system());
};

} // namespace tessora
