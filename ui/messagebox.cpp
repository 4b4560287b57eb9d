/*
 * Builds an OK-only message box, names it, has it delete itself when closed, and opens it
 * window-modal without waiting.
 */
#include "messagebox.h"

namespace tessora {

QMessageBox *openMessage(QWidget *parent, QMessageBox::Icon icon, const QString &title,
                         const QString &text, const QString &objectName)
{
    auto *box = new QMessageBox(icon, title, text, QMessageBox::Ok, parent);
    box->setObjectName(objectName);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
    return box;
}

} // namespace tessora
