#pragma once

#include "uform_zps.h"

#include <QAbstractItemModelTester>
#include <QModelIndex>
#include <QPoint>
#include <QString>
#include <memory>
#include <vector>

class QAbstractItemView;
class QRadioButton;
class QTableView;
class QTreeView;

namespace tessora {
class RatioEditor;
class StatisticsModel;
} // namespace tessora

// Drives the main form as a user would: real clicks and key presses on its
// widgets, found by their object names. Every grid model gets a tester.
class FormDriver
{
public:
    FormDriver();
    ~FormDriver();

    tessora::TForm_ZPS &form() { return *m_form; }

    QTreeView *statisticsView() const;
    QTableView *selectionView() const;
    QTableView *resultsView() const;
    tessora::StatisticsModel *statisticsModel() const;
    QWidget *levelGroup() const;

    QRadioButton *radio(const QString &groupName, const QString &caption) const;
    void clickRadio(const QString &groupName, const QString &caption);
    void chooseLevel(const QString &caption)
    {
        clickRadio(QStringLiteral("推荐装配式比例"), caption);
    }
    void chooseManualMode()
    {
        clickRadio(QStringLiteral("cxRadioGroup_AUTO"), QStringLiteral("手动配置"));
    }

    // Displayed text of a cell.
    QString resultText(int row, int item) const;
    QString statisticsText(int record, int item) const;
    QString selectionText(int row, int item) const;
    Qt::CheckState statisticsCheck(int record) const;
    Qt::CheckState selectionCheck(int row) const;

    void clickSelectionCheckBox(int row);
    // A click on the check box drawn in a cell of any grid.
    static void clickCheckBox(QAbstractItemView *view, const QModelIndex &index);
    // Click, then shift-click: a range of cells of the selection view.
    void selectSelectionRange(int firstRow, int firstItem, int lastRow, int lastItem);
    // Clicks a ratio cell of the selection view, presses F2 and returns its
    // open editor.
    tessora::RatioEditor *openRatioEditor(int row);
    // Selects the editor's text and types over it (an empty text clears it).
    void typeIntoEditor(tessora::RatioEditor *editor, const QString &text);

private:
    std::unique_ptr<tessora::TForm_ZPS> m_form;
    std::vector<std::unique_ptr<QAbstractItemModelTester>> m_testers;
};
