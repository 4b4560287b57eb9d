#pragma once

#include <QMessageBox>

namespace tessora {

// Opens a message over `parent` that blocks only that window and goes away
// when closed; the object name lets tests and assistive tools find it.
QMessageBox *openMessage(QWidget *parent, QMessageBox::Icon icon, const QString &title,
                         const QString &text, const QString &objectName);

} // namespace tessora
