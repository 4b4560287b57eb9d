#include "formdriver.h"

#include "ratioeditor.h"
#include "ratiospinbox.h"
#include "statisticsmodel.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTest>
#include <QTreeView>

FormDriver::FormDriver() : m_form(std::make_unique<tessora::TForm_ZPS>())
{
    m_form->setDisplayLocale(QLocale(QLocale::Chinese, QLocale::China));
    for (QAbstractItemView *view : std::initializer_list<QAbstractItemView *>{
             statisticsView(), selectionView(), resultsView()})
        m_testers.push_back(std::make_unique<QAbstractItemModelTester>(
            view->model(), QAbstractItemModelTester::FailureReportingMode::QtTest));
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
    return qobject_cast<tessora::StatisticsModel *>(statisticsView()->model());
}

QWidget *FormDriver::levelGroup() const
{
    return m_form->findChild<QGroupBox *>(QStringLiteral("推荐装配式比例"));
}

QRadioButton *FormDriver::radio(const QString &groupName, const QString &caption) const
{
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
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
}

QString FormDriver::resultText(int row, int item) const
{
    return resultsView()->model()->index(row, item).data().toString();
}

QString FormDriver::statisticsText(int record, int item) const
{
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
    return selectionView()->model()->index(row, 2).data(Qt::CheckStateRole).value<Qt::CheckState>();
}

void FormDriver::clickSelectionCheckBox(int row)
{
    clickCheckBox(selectionView(), selectionView()->model()->index(row, 2));
}

void FormDriver::clickCheckBox(QAbstractItemView *view, const QModelIndex &index)
{
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.rect = view->visualRect(index);
    option.features = QStyleOptionViewItem::HasCheckIndicator;
    const QPoint centre = view->style()
                              ->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, view)
                              .center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centre);
}

tessora::RatioEditor *FormDriver::openRatioEditor(int row)
{
    QTableView *view = selectionView();
    const QModelIndex index = view->model()->index(row, 3);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    QTest::keyClick(view, Qt::Key_F2);
    return qobject_cast<tessora::RatioEditor *>(view->indexWidget(index));
}

void FormDriver::selectSelectionRange(int firstRow, int firstItem, int lastRow, int lastItem)
{
    QTableView *view = selectionView();
    const QAbstractItemModel *m = view->model();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(m->index(firstRow, firstItem)).center());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      view->visualRect(m->index(lastRow, lastItem)).center());
}

void FormDriver::typeIntoEditor(tessora::RatioEditor *editor, const QString &text)
{
    QLineEdit *line = editor->spinBox()->findChild<QLineEdit *>();
    QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        QTest::keyClick(line, Qt::Key_Backspace);
    else
        QTest::keyClicks(line, text);
}
