// tessora: the desktop window.
#include "uform_zps.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tessora"));
    QApplication::setApplicationVersion(QStringLiteral(TESSORA_VERSION));
    tessora::TForm_ZPS form;
    form.show();
    return QApplication::exec();
}
