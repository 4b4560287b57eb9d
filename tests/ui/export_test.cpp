/*
 * Exports the form's sheet to PDF and to an Excel workbook, then reads each file back with outside
 * tools (pdftotext, pdfimages, python3 with openpyxl) and checks what those tools find. Every PDF
 * test fills the same project through the FormDriver, exports into a temporary folder and searches
 * the extracted text. When a tool is not on the path, its test is skipped instead of failing.
 * Other tests check that an export into a folder that does not exist shows a message and writes
 * nothing, and how the proposed file name is built.
 */
#include "formdriver.h"

#include "calculationsheet.h"
#include "exportactions.h"
#include "projectcontroller.h"

#include <QAction>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using tessora::StatisticsTable;

namespace {

// A building of a typical project: details, own data in three cells, "45%".
void typicalProject(FormDriver &d)
{
    // Starts from newProjectDetails() so every field has a value before these are set, then hands
    // the whole record to the project at once.
    tessora::ProjectDetails details = tessora::newProjectDetails();
    details.name = "滨江花园";
    details.building = "3#楼";
    details.client = "滨江置业有限公司";
    details.designer = "某某建筑设计研究院";
    details.structureType = "装配整体式剪力墙结构";
    details.floorArea = 12500;
    details.calculator = "张三";
    details.checker = "李四";
    details.reviewer = "王五";
    details.date = "2026-12-13";
    d.form().project().setDetails(details);
    // Scores count the ratio whatever these totals are: the rate stays 45.05.
    d.typeIntoStatistics(3, StatisticsTable::PartTotal, QStringLiteral("1.2"));
    d.typeIntoStatistics(0, StatisticsTable::PartTotal, QStringLiteral("0.2"));
    d.typeIntoStatistics(6, StatisticsTable::PriceDifference, QStringLiteral("3000"));
    // Choosing the 45% level fills the selection from that level's scheme; the target of 50% that
    // the sheet compares against is checked later, and 50 − 45.05 gives the gap of 4.95.
    d.chooseLevel(QStringLiteral("45%"));
}

// Runs a program to completion and returns its standard output. If it runs longer than 30 s or
// exits non-zero, it returns an angle-bracket message holding stderr, so a failed check prints
// that message.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>")
            .arg(program, QString::fromUtf8(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The sheet exported as a PDF, read back by pdftotext (page breaks as form
// feeds); a message in angle brackets when either fails.
QString exportedText(FormDriver &d, const QString &pdftotext)
{
    // The folder is deleted when this function returns, after pdftotext has already read the file.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
    if (!d.form().exports().exportPdf(pdf))
        return QStringLiteral("<export failed>");
    // "-layout" keeps the columns of each line in place, and "-" sends the text to standard
    // output.
    return run(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
}

} // namespace

class ExportTest : public QObject
{
    Q_OBJECT

private slots:
    // Test mode sends QStandardPaths' writable locations to test folders, so nothing is read from
    // or written to the user's own ones.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void pdfIsARealTextDocument();
    void longSheetHasNumberedPages();
    void chartOnTheSheetWhenAsked();
    void workbookHoldsNumbers();
    void exportIntoAMissingFolderFailsCleanly();
    void proposedNames();
};

void ExportTest::pdfIsARealTextDocument()
{
    // The result is empty when pdftotext cannot be found on PATH.
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    FormDriver d;
    typicalProject(d);
    const QString text = exportedText(d, pdftotext);
    // The expected strings include the area 12500 printed with two decimals and its unit, the rate
    // 45.05% and the 4.95% gap to the target.
    QStringList expected{QStringLiteral("滨江花园"),    QStringLiteral("3#楼"),
                         QStringLiteral("45.05%"),      QStringLiteral("不满足，差 4.95%"),
                         QStringLiteral("项目数据"),    QStringLiteral("张三"),
                         QStringLiteral("李四"),        QStringLiteral("王五"),
                         QStringLiteral("12500.00 m²"), QStringLiteral("元/㎡"),
                         QStringLiteral("Z1 = 0.6 ×")};
    // Every row name from the calculation's definitions must appear as well, so a row dropped from
    // the sheet fails here.
    for (int r = 0; r < tessora::kRowCount; ++r)
        expected << QString::fromStdU16String(tessora::rowDefinition(r).name);
    for (const QString &e : expected)
        QVERIFY2(text.contains(e), qPrintable(e + QStringLiteral(" not in:\n") + text));
    // One page: no page numbers, no second page.
    QCOMPARE(text.count(QLatin1Char('\f')), 1);
    // A one-page sheet carries no page footer at all.
    QVERIFY(!text.contains(QStringLiteral("第 1 页")));
}

// A sheet too long for one page (a project described at great length) runs
// over pages, each numbered at its foot in the type of the text.
void ExportTest::longSheetHasNumberedPages()
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    FormDriver d;
    typicalProject(d);
    tessora::ProjectDetails details = d.form().project().details();
    // 400 branch names appended to the client field make the details block long enough to push the
    // sheet past one page.
    for (int i = 0; i < 400; ++i)
        details.client += "滨江置业有限公司第" + std::to_string(i + 1) + "分公司、";
    d.form().project().setDetails(details);
    const QString text = exportedText(d, pdftotext);
    // pdftotext ends every page with a form feed, so the split leaves an empty piece after the
    // last page, and SkipEmptyParts drops it.
    const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    QVERIFY2(pages.size() >= 2, qPrintable(text.left(400)));
    for (int p = 0; p < pages.size(); ++p) {
        // pdftotext drops the narrow spaces between Chinese characters.
        QString page = pages[p];
        page.remove(QLatin1Char(' '));
        // For example, with three pages the second must contain "第2页共3页"; the page number counts
        // from 1.
        const QString foot = QStringLiteral("第%1页共%2页").arg(p + 1).arg(pages.size());
        QVERIFY2(page.contains(foot), qPrintable(foot + QStringLiteral(" not on its page")));
    }
    // The sheet's end is still there, on the last page.
    QVERIFY(pages.back().contains(QStringLiteral("王五")));
}

// 计算书附图表 (文件 menu) puts the chart of rate against cost on the sheet;
// without it the sheet has no picture.
void ExportTest::chartOnTheSheetWhenAsked()
{
    // pdfimages lists the images embedded in a PDF.
    const QString pdfimages = QStandardPaths::findExecutable(QStringLiteral("pdfimages"));
    if (pdfimages.isEmpty())
        QSKIP("pdfimages (poppler-utils) is not installed");
    FormDriver d;
    typicalProject(d);
    QTemporaryDir dir;
    // Each call writes a new file in the same folder, so the plain export and the chart export can
    // be compared. It returns -1 when the export fails.
    const auto imagesIn = [&](const QString &name) {
        const QString pdf = dir.filePath(name);
        if (!d.form().exports().exportPdf(pdf))
            return -1;
        // A header of two lines, then a line an image.
        return int(run(pdfimages, {QStringLiteral("-list"), pdf})
                       .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                       .size()) -
               2;
    };
    // The menu action is found by its object name; it starts unchecked, and the first export must
    // contain no image.
    QAction *option = d.form().findChild<QAction *>(QStringLiteral("sheetChart"));
    QVERIFY(option);
    QVERIFY(!option->isChecked());
    QCOMPARE(imagesIn(QStringLiteral("plain.pdf")), 0);
    // trigger() toggles the checkable action the way a menu click does, so the next export carries
    // exactly one image.
    option->trigger();
    QVERIFY(option->isChecked());
    QCOMPARE(imagesIn(QStringLiteral("chart.pdf")), 1);
}

void ExportTest::workbookHoldsNumbers()
{
    // Debian's python3, which python3-openpyxl belongs to, before any other.
    QString python =
        QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
    // Falls back to any python3 on PATH when /usr/bin has none.
    if (python.isEmpty())
        python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    // Importing openpyxl is the probe: a non-zero exit means the module is missing, and the test
    // is skipped.
    if (python.isEmpty() ||
        QProcess::execute(python, {QStringLiteral("-c"), QStringLiteral("import openpyxl")}) != 0)
        QSKIP("python3-openpyxl is not installed");
    FormDriver d;
    typicalProject(d);
    QTemporaryDir dir;
    const QString xlsx = dir.filePath(QStringLiteral("sheet.xlsx"));
    // The export must report success before its file is read back.
    QVERIFY(d.form().exports().exportExcel(xlsx));
    // Every numeric cell as "value|format", every text as it stands.
    const QString dump = run(python, {QStringLiteral("-c"), QStringLiteral(R"(
import sys, openpyxl
sheet = openpyxl.load_workbook(sys.argv[1]).active
for row in sheet.iter_rows():
    for c in row:
        if isinstance(c.value, (int, float)) and not isinstance(c.value, bool):
            r = repr(float(c.value))
            print((r[:-2] if r.endswith('.0') else r) + '|' + c.number_format)
        elif c.value is not None:
            print(c.value)
)"),
                                      xlsx});
    // Each printed cell is on a line of its own. A numeric cell reads as "shortest repr|number
    // format", so 3000.0 prints as "3000|\"¥\"#,##0.00"; bools are skipped because Python counts
    // them as ints.
    const QStringList lines = dump.split(QLatin1Char('\n'));
    const tessora::Assessment &a = d.form().assessment();
    // The rate, the total and the own part total are numbers, bit for bit the tables'.
    const auto number = [](double x, const char *format) {
        // formatShortest must write the double the same way the Python side does, trimming ".0",
        // so the comparison catches any loss of precision in the workbook.
        return QString::fromStdString(tessora::formatShortest(x)) + QLatin1Char('|') +
               QString::fromUtf8(format);
    };
    // The weighted total of the results table is the rate, stored with a format that shows two
    // decimals and a literal percent sign.
    const QString rate = number(
        a.results.cell(tessora::ResultsTable::Totals, tessora::ResultsTable::Weighted).floatValue(),
        "0.00\"%\"");
    const QString total = number(
        a.results.cell(tessora::ResultsTable::Totals, tessora::ResultsTable::Cost).floatValue(),
        "\"¥\"#,##0.00");
    // Each expected string only has to appear somewhere in a line, so the text cells may hold more
    // around it.
    for (const QString &e : {rate, total, number(1.2, "0.000"), number(3000, "\"¥\"#,##0.00"),
                             QStringLiteral("滨江花园"), QStringLiteral("主体结构Z1"),
                             QStringLiteral("附录B 装配式建筑预制装配率统计表"),
                             QStringLiteral("目标预制装配率 50%：不满足，差 4.95%")})
        QVERIFY2(std::any_of(lines.begin(), lines.end(),
                             [&](const QString &l) { return l.contains(e); }),
                 qPrintable(e + QStringLiteral(" not in:\n") + dump));
}

// Neither export can create a missing folder, so both must fail and report why.
void ExportTest::exportIntoAMissingFolderFailsCleanly()
{
    FormDriver d;
    // A level is chosen so there is a calculated sheet to export.
    d.chooseLevel(QStringLiteral("45%"));
    QTemporaryDir dir;
    for (const QString &name : {QStringLiteral("x.pdf"), QStringLiteral("x.xlsx")}) {
        // The subfolder does not exist, so the file cannot be created.
        const QString path = dir.filePath(QStringLiteral("no such folder/") + name);
        const bool written = name.endsWith(QStringLiteral(".pdf"))
                                 ? d.form().exports().exportPdf(path)
                                 : d.form().exports().exportExcel(path);
        QVERIFY(!written);
        QMessageBox *box = nullptr;
        // The message box may appear from the event loop, so this waits until it can be found by
        // its object name.
        QTRY_VERIFY((box = d.form().findChild<QMessageBox *>(QStringLiteral("exportMessage"))));
        QVERIFY2(box->text().contains(QStringLiteral("无法")), qPrintable(box->text()));
        box->close();
        // Waits until the box is gone, so the second pass finds its own box and not this one.
        QTRY_VERIFY(!d.form().findChild<QMessageBox *>(QStringLiteral("exportMessage")));
        // A failed export must not leave a partial file behind.
        QVERIFY(!QFile::exists(path));
    }
}

void ExportTest::proposedNames()
{
    FormDriver d;
    tessora::ProjectDetails details = tessora::newProjectDetails();
    // The slash in the name cannot stay in a file name; it is expected as an underscore.
    details.name = "滨江/花园";
    details.building = "3#楼";
    details.date = "2026-12-13";
    d.form().project().setDetails(details);
    const QString pdf = d.form().exports().proposedPath(QStringLiteral(".pdf"));
    // Before the project is saved, only the end of the path is fixed: name, building and date
    // separated by spaces, plus the given extension.
    QVERIFY2(pdf.endsWith(QStringLiteral("/滨江_花园 3#楼 2026-12-13.pdf")), qPrintable(pdf));
    // Beside the project file once there is one.
    QTemporaryDir dir;
    // Once the project has a file, the proposed path sits in that file's folder, whatever the
    // extension.
    QVERIFY(d.form().project().saveTo(dir.filePath(QStringLiteral("p.tessora"))));
    QCOMPARE(d.form().exports().proposedPath(QStringLiteral(".xlsx")),
             dir.filePath(QStringLiteral("滨江_花园 3#楼 2026-12-13.xlsx")));
}

// Builds the application, since the form's widgets need one, and runs every private slot as a
// test.
QTEST_MAIN(ExportTest)
#include "export_test.moc"
