#include "formdriver.h"

#include "screenfit.h"

#include <QApplication>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QWindow>

// The window on screens of several sizes. CTest runs this once per screen
// (tests/ui/screens): TESSORA_TEST_SCREEN names the logical size of the screen
// and whether the designed window fits it ("1920x1080 fits", "800x450 scrolls").
class ScreenFitTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void placement_data();
    void placement();
    void windowStaysOnTheScreen();
    void tabScrollsTheFocusIntoView();

private:
    bool m_fits = true;
};

void ScreenFitTest::initTestCase()
{
    const QStringList expected =
        QString::fromLocal8Bit(qgetenv("TESSORA_TEST_SCREEN")).split(QLatin1Char(' '));
    QCOMPARE(expected.size(), 2);
    const QSize size = QApplication::primaryScreen()->geometry().size();
    QCOMPARE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()), expected[0]);
    m_fits = expected[1] == QLatin1String("fits");
}

void ScreenFitTest::placement_data()
{
    QTest::addColumn<QSize>("designed");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("client");
    // Fits: centred, frame included. (1920 - 1304 - 8) / 2 = 304 to the
    // frame, 308 to the client; (1040 - 627 - 34) / 2 = 189, + 30.
    QTest::newRow("large") << QSize(1304, 627) << QMargins(4, 30, 4, 4) << QRect(0, 40, 1920, 1040)
                           << QRect(308, 40 + 189 + 30, 1304, 627);
    // Too wide and too high: all the free area, less the frame.
    QTest::newRow("800x600") << QSize(1304, 627) << QMargins(4, 30, 4, 4) << QRect(0, 0, 800, 600)
                             << QRect(4, 30, 792, 566);
    // Too wide only: the designed height, centred vertically.
    QTest::newRow("wide") << QSize(1304, 627) << QMargins() << QRect(100, 0, 1024, 768)
                          << QRect(100, 70, 1024, 627);
}

void ScreenFitTest::placement()
{
    QFETCH(QSize, designed);
    QFETCH(QMargins, frame);
    QFETCH(QRect, available);
    QFETCH(QRect, client);
    QCOMPARE(tessora::ScreenFit::place(designed, frame, available), client);
}

void ScreenFitTest::windowStaysOnTheScreen()
{
    FormDriver d;
    QWidget &form = d.form();
    const QRect free = form.screen()->availableGeometry();
    QVERIFY2(free.contains(form.frameGeometry()), "the window is larger than the screen or off it");
    auto *scroll = form.findChild<QScrollArea *>(QStringLiteral("formScroll"));
    QWidget *content = form.findChild<QWidget *>(QStringLiteral("formContent"));
    QVERIFY(scroll);
    QVERIFY(content);
    // The content never shrinks below what its layout needs.
    QVERIFY(content->width() >= content->minimumSizeHint().width());
    QVERIFY(content->height() >= content->minimumSizeHint().height());
    // Below the menu bar, the designed client area of 1304 × 627.
    const int menu = form.findChild<QMenuBar *>(QStringLiteral("mainMenu"))->height();
    if (m_fits) {
        QCOMPARE(form.size(), QSize(1304, 627 + menu));
        QVERIFY(qAbs(form.frameGeometry().center().x() - free.center().x()) <= 1);
        QVERIFY(qAbs(form.frameGeometry().center().y() - free.center().y()) <= 1);
        QVERIFY(!scroll->horizontalScrollBar()->isVisible());
        QVERIFY(!scroll->verticalScrollBar()->isVisible());
    } else {
        const QMargins m = form.windowHandle()->frameMargins();
        QCOMPARE(form.frameGeometry().width(), qMin(free.width(), 1304 + m.left() + m.right()));
        QCOMPARE(form.frameGeometry().height(),
                 qMin(free.height(), 627 + menu + m.top() + m.bottom()));
        QVERIFY(scroll->horizontalScrollBar()->isVisible());
    }
}

void ScreenFitTest::tabScrollsTheFocusIntoView()
{
    FormDriver d;
    auto *scroll = d.form().findChild<QScrollArea *>(QStringLiteral("formScroll"));
    QTableView *results = d.resultsView();
    for (int i = 0; i < 10 && QApplication::focusWidget() != results; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), results);
    const QRect shown(results->mapTo(scroll->viewport(), QPoint()), results->size());
    QVERIFY2(scroll->viewport()->rect().intersects(shown), "the focused grid is out of sight");
    QCOMPARE(scroll->horizontalScrollBar()->value() > 0 || scroll->verticalScrollBar()->value() > 0,
             !m_fits);
}

QTEST_MAIN(ScreenFitTest)
#include "screenfit_test.moc"
