/*
 * Checks that `QtTranslations::install` loads Qt's own Chinese texts only for a Chinese locale, so
 * Qt's dialogs and standard buttons speak Chinese. It also checks the sheet preview dialog: it
 * opens at least 80% of the available screen without exceeding it, fits the page width, carries
 * its title, and is keyboard-reachable. Tab reaches the print button, and Space opens the print
 * dialog. Since translations stay installed in the process, `initTestCase` tries the non-Chinese
 * locales first.
 */
#include "formdriver.h"

#include "qttranslations.h"
#include "sheetpreviewdialog.h"

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QTest>
#include <QToolButton>

// Qt's own dialogs in Chinese, and the print preview's size and keyboard use.
// Runs in its own process: the translations stay installed once loaded.
class DialogsTest : public QObject
{
    Q_OBJECT

private slots:
    // Before anything else: only a Chinese desktop gets the translations,
    // then they are installed for the other cases.
    void initTestCase();
    void qtDialogsSpeakChinese();
    void previewOpensLargeAndFitsTheWidth();
    void tabReachesPrint();
};

void DialogsTest::initTestCase()
{
    // Install returns false for English and German and leaves Qt's strings untranslated, as the
    // untranslated "Print" confirms.
    QVERIFY(
        !tessora::QtTranslations::install(*qApp, QLocale(QLocale::English, QLocale::UnitedStates)));
    QVERIFY(!tessora::QtTranslations::install(*qApp, QLocale(QLocale::German, QLocale::Germany)));
    QCOMPARE(QCoreApplication::translate("QPrintPreviewDialog", "Print"), QStringLiteral("Print"));
    QVERIFY(tessora::QtTranslations::install(*qApp, QLocale(QLocale::Chinese, QLocale::China)));
}

void DialogsTest::qtDialogsSpeakChinese()
{
    const struct
    {
        const char *context, *source, *chinese;
    } texts[] = {
        {"QPrintPreviewDialog", "Print", "打印"},
        {"QPrintPreviewDialog", "Fit width", "适应宽度"},
        {"QPrintDialog", "Print", "打印"},
    };
    for (const auto &t : texts)
        QCOMPARE(QCoreApplication::translate(t.context, t.source), QString::fromUtf8(t.chinese));

    // A message box of the window: its button in Chinese.
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Tessora"), QStringLiteral("x"),
                    QMessageBox::Ok);
    // Standard button texts come from Qt's translations, so this also proves the Chinese install
    // reached `QMessageBox`.
    QCOMPARE(box.button(QMessageBox::Ok)->text(), QStringLiteral("确定"));
}

void DialogsTest::previewOpensLargeAndFitsTheWidth()
{
    FormDriver d;
    QPrinter printer(QPrinter::HighResolution);
    tessora::SheetPreviewDialog preview(&printer, &d.form());
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    const QRect free = d.form().screen()->availableGeometry();
    QVERIFY2(free.contains(preview.frameGeometry()), "the preview is larger than the screen");
    // Integer arithmetic: a 1920-pixel-wide free area needs at least 1920 × 8 / 10 = 1536.
    QVERIFY(preview.width() >= free.width() * 8 / 10);
    QVERIFY(preview.height() >= free.height() * 8 / 10);
    auto *page = preview.findChild<QPrintPreviewWidget *>();
    QVERIFY(page);
    QCOMPARE(page->zoomMode(), QPrintPreviewWidget::FitToWidth);
    QCOMPARE(preview.windowTitle(), QStringLiteral("打印计算书"));
}

void DialogsTest::tabReachesPrint()
{
    FormDriver d;
    QPrinter printer(QPrinter::HighResolution);
    tessora::SheetPreviewDialog preview(&printer, &d.form());
    QVERIFY(preview.printAction());
    QCOMPARE(preview.printAction()->text(), QStringLiteral("打印"));
    QCOMPARE(preview.printAction()->shortcut(), QKeySequence(QKeySequence::Print));
    preview.show();
    QVERIFY(QTest::qWaitForWindowActive(&preview));
    // `QTRY_VERIFY` polls, because focus can land inside the dialog after the window is already
    // reported active.
    QTRY_VERIFY(preview.isAncestorOf(QApplication::focusWidget()));

    const auto onPrint = [&] {
        auto *button = qobject_cast<QToolButton *>(QApplication::focusWidget());
        return button && button->defaultAction() == preview.printAction();
    };
    // The 40-press bound ends the loop if the focus chain never reaches the print button.
    for (int i = 0; i < 40 && !onPrint(); ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY2(onPrint(), "Tab never reached 打印");

    QString title;
    // The title is kept only when the modal is a `QPrintDialog`. `reject` is queued so it runs
    // once the dialog's own event loop is going, which closes it and lets the key click return.
    whenModalOpens([&](QWidget *dialog) {
        if (qobject_cast<QPrintDialog *>(dialog))
            title = dialog->windowTitle();
        QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
    });
    // Space on the focused tool button triggers the print action, which should open the print
    // dialog.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(title, QStringLiteral("打印"));
}

QTEST_MAIN(DialogsTest)
#include "dialogs_test.moc"
