/*
 * Checks how the main window built by FormDriver behaves when the print, workbook and chart
 * modules cannot be found. Each test starts from a fresh FormDriver and triggers one feature, by
 * shortcut, by button or through the export actions. It then uses QTRY_VERIFY to wait for the
 * message box or dialog, looked up under the form, because these only appear once the event loop
 * has run. The last test shows that PDF export still writes a non-empty file without any of these
 * modules.
 */
#include "formdriver.h"

#include "exportactions.h"
#include "optimiserdialog.h"
#include "uform_zps.h"

#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

// Run with no feature modules to be found: each feature that needs one says
// which is missing, and the rest of the window (the PDF file among it) works.
class ModulesTest : public QObject
{
    Q_OBJECT

private slots:
    void printPreviewSaysWhy();
    void excelExportSaysWhy();
    void optimiserSaysWhyThereIsNoChart();
    void pdfNeedsNoModule();
};

void ModulesTest::printPreviewSaysWhy()
{
    FormDriver d;
    // Ctrl+P goes to the results view, so the shortcut has to reach the window from there; the box
    // is then found by its object name among the form's children, not as the active modal widget.
    QTest::keyClick(d.resultsView(), Qt::Key_P, Qt::ControlModifier);
    QMessageBox *box = nullptr;
    QTRY_VERIFY((box = d.form().findChild<QMessageBox *>(QStringLiteral("printMessage"))));
    QCOMPARE(box->windowTitle(), QStringLiteral("无法打印"));
    QCOMPARE(box->text(), QStringLiteral("找不到模块 tessora-print"));
}

void ModulesTest::excelExportSaysWhy()
{
    FormDriver d;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sheet.xlsx"));
    // The export must report failure, and the check at the end confirms that no file was left
    // behind at the path inside the temporary directory.
    QVERIFY(!d.form().exports().exportExcel(path));
    QMessageBox *box = nullptr;
    QTRY_VERIFY((box = d.form().findChild<QMessageBox *>(QStringLiteral("exportMessage"))));
    QCOMPARE(box->text(), QStringLiteral("找不到模块 tessora-workbook"));
    QVERIFY(!QFileInfo::exists(path));
}

void ModulesTest::optimiserSaysWhyThereIsNoChart()
{
    FormDriver d;
    auto *button = d.form().findChild<QPushButton *>(QStringLiteral("optimiseButton"));
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
    tessora::OptimiserDialog *dialog = nullptr;
    // The dialog still opens without the chart module; the reason is shown as one of its labels
    // instead of the chart.
    QTRY_VERIFY((dialog = d.form().findChild<tessora::OptimiserDialog *>()));
    const QStringList texts = [&] {
        QStringList t;
        for (const QLabel *label : dialog->findChildren<QLabel *>())
            t << label->text();
        return t;
    }();
    // On failure every label text is printed, one per line, so the message shows what the dialog
    // said instead.
    QVERIFY2(texts.contains(QStringLiteral("无法显示图表：找不到模块 tessora-chart")),
             qPrintable(texts.join(QLatin1Char('\n'))));
    dialog->close();
}

void ModulesTest::pdfNeedsNoModule()
{
    FormDriver d;
    // A level is chosen first so the form has results to export; only the file's size is checked,
    // not its content.
    d.chooseLevel(QStringLiteral("45%"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sheet.pdf"));
    QVERIFY(d.form().exports().exportPdf(path));
    QVERIFY(QFileInfo(path).size() > 0);
}

QTEST_MAIN(ModulesTest)
#include "modules_test.moc"
