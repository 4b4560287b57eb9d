#include "sheetoutput.h"

#include "calculationsheet.h"

#include <QApplication>
#include <QFile>

bool writeSheetPdf(const std::string &path, const tessora::Assessment &assessment,
                   const tessora::ProjectDetails &details, const std::string &scheme,
                   std::string &error)
{
    // Fonts and the PDF engine need an application; no display is used.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The calculator reports its own failures in one line; Qt's notes about
    // the session (no runtime directory, no display) are not for its users.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    int argc = 1;
    char name[] = "tessora-calc";
    char *argv[] = {name, nullptr};
    // Gone before the program ends, with everything it loaded.
    const QApplication app(argc, argv);
    const tessora::CalculationSheet sheet(assessment, details, QString::fromStdString(scheme));
    QString reason;
    if (sheet.writePdf(QFile::decodeName(QByteArray::fromStdString(path)), &reason))
        return true;
    error = reason.toStdString();
    return false;
}
