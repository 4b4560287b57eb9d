#pragma once

#include <QObject>

class QAction;

namespace tessora {

class TForm_ZPS;

// 导出 PDF… and 导出 Excel…: the calculation sheet straight to a file, with
// a proposed name from the project, the building and the date, in the
// project file's folder (or the documents folder). The file dialog asks
// before anything is overwritten.
class ExportActions : public QObject
{
    Q_OBJECT

public:
    explicit ExportActions(TForm_ZPS &form);

    QAction *pdfAction() const { return m_pdf; }
    QAction *excelAction() const { return m_excel; }
    // 计算书附图表: the printed and exported sheet carries the chart of rate
    // against cost. Off at start; the chart costs an optimiser run.
    QAction *sheetChartAction() const { return m_sheetChart; }

    // Write without asking for a name; false, with the reason shown, on failure.
    bool exportPdf(const QString &path);
    bool exportExcel(const QString &path);
    // Where the dialog starts: the proposed name in the proposed folder.
    QString proposedPath(const QString &extension) const;

private:
    void askAndExport(const QString &extension, const QString &filter,
                      bool (ExportActions::*write)(const QString &));
    void showFailure(const QString &message);

    TForm_ZPS &m_form;
    QAction *m_pdf;
    QAction *m_excel;
    QAction *m_sheetChart;
};

} // namespace tessora
