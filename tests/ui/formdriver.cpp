/*
 * Builds the main form with a Chinese display locale, attaches a model tester to the models of the
 * three grids, then shows and activates the window so that clicks and keys reach it. Views are
 * found by object name and click points come from visualRect or the style, so the clicks land
 * where a user's would. Text enters three ways: synchronous key clicks for ASCII, input-method
 * commits for anything beyond, and key events posted to the window, which run through the normal
 * event queue. whenModalOpens polls with a timer so a test can act on a dialog opened by exec().
 */
#include "formdriver.h"

#include "ratioeditor.h"
#include "ratiospinbox.h"
#include "statisticsmodel.h"

#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <algorithm>

FormDriver::FormDriver() : m_form(std::make_unique<tessora::TForm_ZPS>())
{
    // The locale decides number and money separators, so a displayed text such as "¥1,234.50" is
    // the same on every machine.
    m_form->setDisplayLocale(QLocale(QLocale::Chinese, QLocale::China));
    // The testers are attached before any change, so they watch every signal the models send from
    // the first one on.
    for (QAbstractItemView *view : std::initializer_list<QAbstractItemView *>{
             statisticsView(), selectionView(), resultsView()})
        m_testers.push_back(std::make_unique<QAbstractItemModelTester>(
            view->model(), QAbstractItemModelTester::FailureReportingMode::QtTest));
    // Key presses and the window-level events of postKeys need a shown, active window; the two
    // waits block until the window system confirms each state.
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
}

FormDriver::~FormDriver() = default;

QTreeView *FormDriver::statisticsView() const
{
    return m_form->findChild<QTreeView *>(QStringLiteral("cxGrid1"));
}

QTableView *FormDriver::selectionView() const
{
    return m_form->findChild<QTableView *>(QStringLiteral("cxGrid2"));
}

QTableView *FormDriver::resultsView() const
{
    return m_form->findChild<QTableView *>(QStringLiteral("cxGrid3"));
}

tessora::StatisticsModel *FormDriver::statisticsModel() const
{
    // Returns null if the tree's model is not a StatisticsModel.
    return qobject_cast<tessora::StatisticsModel *>(statisticsView()->model());
}

QWidget *FormDriver::levelGroup() const
{
    return m_form->findChild<QGroupBox *>(QStringLiteral("推荐装配式比例"));
}

QRadioButton *FormDriver::radio(const QString &groupName, const QString &caption) const
{
    // Returns null when there is no such group or no button with exactly that caption.
    auto *group = m_form->findChild<QGroupBox *>(groupName);
    if (!group)
        return nullptr;
    for (QRadioButton *button : group->findChildren<QRadioButton *>())
        if (button->text() == caption)
            return button;
    return nullptr;
}

void FormDriver::clickRadio(const QString &groupName, const QString &caption)
{
    QRadioButton *button = radio(groupName, caption);
    QVERIFY2(button, qPrintable(caption));
    // Clicks near the left edge at half the button's height.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
}

QString FormDriver::chosen(const QString &groupName) const
{
    auto *group = m_form->findChild<QGroupBox *>(groupName);
    // Returns the first checked button's caption; an empty string means none is checked.
    for (QRadioButton *button : group->findChildren<QRadioButton *>())
        if (button->isChecked())
            return button->text();
    return {};
}

QString FormDriver::resultText(int row, int item) const
{
    return resultsView()->model()->index(row, item).data().toString();
}

QString FormDriver::statisticsText(int record, int item) const
{
    // indexOfRecord turns a record number into its row under its category group, so callers never
    // deal with the tree layout.
    return statisticsModel()->indexOfRecord(record, item).data().toString();
}

QString FormDriver::selectionText(int row, int item) const
{
    return selectionView()->model()->index(row, item).data().toString();
}

Qt::CheckState FormDriver::statisticsCheck(int record) const
{
    return statisticsModel()
        ->indexOfRecord(record, 1)
        .data(Qt::CheckStateRole)
        .value<Qt::CheckState>();
}

Qt::CheckState FormDriver::selectionCheck(int row) const
{
    // Column 2 of the selection grid holds the enabled check box, and column 3 the ratio.
    return selectionView()->model()->index(row, 2).data(Qt::CheckStateRole).value<Qt::CheckState>();
}

void FormDriver::clickSelectionCheckBox(int row)
{
    clickCheckBox(selectionView(), selectionView()->model()->index(row, 2));
}

void FormDriver::clickCheckBox(QAbstractItemView *view, const QModelIndex &index)
{
    QStyleOptionViewItem option;
    // Fills in the option the way the view would for this cell, so the style computes the same
    // indicator rectangle it paints. HasCheckIndicator is needed, or the style reports no
    // indicator.
    option.initFrom(view);
    option.rect = view->visualRect(index);
    option.features = QStyleOptionViewItem::HasCheckIndicator;
    const QPoint centre = view->style()
                              ->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, view)
                              .center();
    // The rectangle is in viewport coordinates, so the click goes to the viewport, not to the view
    // itself.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centre);
}

void FormDriver::clickSelectionCell(int row, int item)
{
    QTableView *view = selectionView();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(view->model()->index(row, item)).center());
}

tessora::RatioEditor *FormDriver::ratioEditor(int row) const
{
    QTableView *view = selectionView();
    return qobject_cast<tessora::RatioEditor *>(view->indexWidget(view->model()->index(row, 3)));
}

tessora::RatioEditor *FormDriver::openRatioEditor(int row)
{
    clickSelectionCell(row, 3);
    // The click makes the cell current; F2 then opens its editor. ratioEditor returns null if none
    // opened.
    QTest::keyClick(selectionView(), Qt::Key_F2);
    return ratioEditor(row);
}

void FormDriver::selectSelectionRange(int firstRow, int firstItem, int lastRow, int lastItem)
{
    QTableView *view = selectionView();
    const QAbstractItemModel *m = view->model();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(m->index(firstRow, firstItem)).center());
    // Shift extends the selection from the cell clicked first, making it a rectangle.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      view->visualRect(m->index(lastRow, lastItem)).center());
}

void FormDriver::typeIntoEditor(tessora::RatioEditor *editor, const QString &text)
{
    // The spin box's inner line edit takes the keys; Ctrl+A selects its whole text so the typing
    // replaces it.
    QLineEdit *line = editor->spinBox()->findChild<QLineEdit *>();
    QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        QTest::keyClick(line, Qt::Key_Backspace);
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            // ASCII characters go in as real key clicks.
            QTest::keyClick(line, c.toLatin1());
            continue;
        }
        // Any other character goes to the spin box as a single-character input method commit.
        QInputMethodEvent commit;
        commit.setCommitString(c);
        QApplication::sendEvent(editor->spinBox(), &commit);
    }
}

void FormDriver::pasteIntoEditor(tessora::RatioEditor *editor, const QString &text)
{
    // Replaces whatever the system clipboard holds.
    QApplication::clipboard()->setText(text);
    QLineEdit *line = editor->spinBox()->findChild<QLineEdit *>();
    QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
    // Ctrl+V goes to the spin box, which handles pasting over the selected text.
    QTest::keyClick(editor->spinBox(), Qt::Key_V, Qt::ControlModifier);
}

namespace {

void postKey(QWindow *window, QChar c)
{
    // Maps one character to a Qt key code and event text. For example 'a' becomes key 0x41
    // (Qt::Key_A) with text "a"; Enter carries "\r", Backspace "\b", Delete "\x7f", and the arrows
    // carry no text.
    int key = 0;
    QString text(c);
    switch (c.unicode()) {
    case u'\n':
        key = Qt::Key_Return;
        text = QStringLiteral("\r");
        break;
    case u'\t':
        key = Qt::Key_Tab;
        break;
    case u'↓':
        key = Qt::Key_Down;
        text.clear();
        break;
    case u'↑':
        key = Qt::Key_Up;
        text.clear();
        break;
    case u'⌫':
        key = Qt::Key_Backspace;
        text = QStringLiteral("\b");
        break;
    case u'⌦':
        key = Qt::Key_Delete;
        text = QStringLiteral("\x7f");
        break;
    default:
        key = c.toUpper().unicode();
        break;
    }
    // Press and release are queued on the QWindow and delivered only when the event loop runs,
    // which then routes them to the focus widget.
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
        QCoreApplication::postEvent(window, new QKeyEvent(type, key, Qt::NoModifier, text));
}

} // namespace

void FormDriver::postKeys(const QString &keys)
{
    for (const QChar c : keys)
        postKey(m_form->windowHandle(), c);
}

void FormDriver::typeKeys(const QString &keys)
{
    for (const QChar c : keys) {
        postKey(m_form->windowHandle(), c);
        // Handling the queue after each key lets its effects, such as a focus change, settle
        // before the next key is posted.
        QCoreApplication::processEvents();
    }
}

QLineEdit *FormDriver::openStatisticsEditor(int record, int item)
{
    QTreeView *view = statisticsView();
    const QModelIndex index = statisticsModel()->indexOfRecord(record, item);
    // A click on a row already selected waits for a double click before it
    // takes keys; then the cell is made current without one.
    if (view->selectionModel()->isRowSelected(index.row(), index.parent()))
        view->setCurrentIndex(index);
    else
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    QTest::keyClick(view, Qt::Key_F2);
    // Returns null when F2 opened no line editor on that cell.
    return qobject_cast<QLineEdit *>(view->indexWidget(index));
}

void FormDriver::typeIntoStatistics(int record, int item, const QString &text)
{
    QLineEdit *line = openStatisticsEditor(record, item);
    QVERIFY(line);
    // Selects the old text so the new text replaces it.
    QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
    typeText(line, text);
    QTest::keyClick(line, Qt::Key_Return);
    // Enter closes the editor from the event loop.
    QTRY_VERIFY(!statisticsView()->indexWidget(statisticsModel()->indexOfRecord(record, item)));
}

void typeText(QWidget *widget, const QString &text)
{
    // Only an all-ASCII text is typed key by key; one character beyond ASCII sends the whole text,
    // ASCII included, as a single commit.
    if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; })) {
        QTest::keyClicks(widget, text);
        return;
    }
    // Beyond ASCII, text comes as an input method commits it.
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(widget, &commit);
}

// Polls every 20 ms up to 250 times, which is 5 s, and calls handle at most once.
void whenModalOpens(std::function<void(QWidget *)> handle)
{
    // The timer is parented to the application so it outlives the caller, which is usually about
    // to block in exec().
    auto *timer = new QTimer(QCoreApplication::instance());
    // A modal widget already open now is not a new one and is ignored.
    QWidget *const already = QApplication::activeModalWidget();
    // Shared so every run of the by-value lambda counts on the same integer.
    auto ticks = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, timer, [=] {
        // A popup takes precedence over a modal dialog.
        QWidget *opened = QApplication::activePopupWidget();
        if (!opened && QApplication::activeModalWidget() != already)
            opened = QApplication::activeModalWidget();
        // The timer stops and deletes itself before handle runs, so a handle that opens another
        // dialog is not called again.
        if (opened || ++*ticks > 250) {
            timer->stop();
            timer->deleteLater();
        }
        if (opened)
            handle(opened);
    });
    timer->start(20);
}
