/*
 * Creates the export actions and adds the PDF and Excel ones to the form. When one is triggered,
 * it commits open edits, asks for a file name starting at proposedPath, adds the extension if
 * missing and calls the matching writer through a member pointer. The writers commit again because
 * they can also be called directly, and they show any failure in a warning box. The chart action
 * is only created and made checkable here.
 */
#include "exportactions.h"

#include "calculationsheet.h"
#include "featuremodules.h"
#include "messagebox.h"
#include "projectcontroller.h"
#include "uform_zps.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace tessora {

ExportActions::ExportActions(TForm_ZPS &form)
    : QObject(&form), m_form(form), m_pdf(new QAction(QStringLiteral("导出 PDF…"), this)),
      m_excel(new QAction(QStringLiteral("导出 Excel…"), this)),
      m_sheetChart(new QAction(QStringLiteral("计算书附图表"), this))
{
    m_sheetChart->setObjectName(QStringLiteral("sheetChart"));
    m_sheetChart->setCheckable(true);
    m_pdf->setObjectName(QStringLiteral("exportPdf"));
    m_pdf->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    // The window context makes Ctrl+E work anywhere in the form, which needs the action added to
    // the form below.
    m_pdf->setShortcutContext(Qt::WindowShortcut);
    m_excel->setObjectName(QStringLiteral("exportExcel"));
    form.addAction(m_pdf);
    form.addAction(m_excel);
    connect(m_pdf, &QAction::triggered, this, [this] {
        askAndExport(QStringLiteral(".pdf"), QStringLiteral("PDF 文件 (*.pdf)"),
                     &ExportActions::exportPdf);
    });
    connect(m_excel, &QAction::triggered, this, [this] {
        askAndExport(QStringLiteral(".xlsx"), QStringLiteral("Excel 工作簿 (*.xlsx)"),
                     &ExportActions::exportExcel);
    });
}

QString ExportActions::proposedPath(const QString &extension) const
{
    const QString project = m_form.project().filePath();
    // An unsaved project, with no file path, starts in the documents folder.
    const QString folder = project.isEmpty()
                               ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                               : QFileInfo(project).absolutePath();
    return QDir(folder).filePath(
        CalculationSheet::suggestedFileName(m_form.project().details(), extension));
}

void ExportActions::askAndExport(const QString &extension, const QString &filter,
                                 bool (ExportActions::*write)(const QString &))
{
    // A refused edit stops the export before the dialog opens.
    if (!m_form.commitEdits())
        return;
    // The dialog asks before it lets an existing file be chosen.
    QString path = QFileDialog::getSaveFileName(&m_form, QStringLiteral("导出计算书"),
                                                proposedPath(extension), filter);
    if (path.isEmpty())
        return;
    // Example: "sheet" becomes "sheet.pdf", while "Sheet.PDF" is kept as typed.
    if (!path.endsWith(extension, Qt::CaseInsensitive))
        path += extension;
    (this->*write)(path);
}

bool ExportActions::exportPdf(const QString &path)
{
    if (!m_form.commitEdits())
        return false;
    QString error;
    if (m_form.calculationSheet().writePdf(path, &error))
        return true;
    showFailure(error);
    return false;
}

bool ExportActions::exportExcel(const QString &path)
{
    if (!m_form.commitEdits())
        return false;
    QString error;
    // The module loads on first use; if it cannot load, error holds the loader's reason for
    // showFailure.
    WorkbookModule *workbook = featureModules::workbook(&error);
    if (workbook) {
        const std::optional<std::string> failure =
            workbook->write(QFile::encodeName(path).toStdString(), m_form.assessment(),
                            m_form.project().details(), m_form.schemeText().toStdString());
        if (!failure)
            return true;
        error = QString::fromStdString(*failure);
    }
    showFailure(error);
    return false;
}

void ExportActions::showFailure(const QString &message)
{
    openMessage(&m_form, QMessageBox::Warning, QStringLiteral("无法导出"), message,
                QStringLiteral("exportMessage"));
}

} // namespace tessora
