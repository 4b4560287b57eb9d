#pragma once

#include <QString>

namespace tessora {

// A proposed file name with the characters no file system takes made "_".
inline QString safeFileName(QString name)
{
    static const QString kForbidden = QStringLiteral("\\/:*?\"<>|");
    for (QChar &c : name)
        if (kForbidden.contains(c) || c.unicode() < 0x20)
            c = QLatin1Char('_');
    return name;
}

} // namespace tessora
