#pragma once

#include "uform_zps.h"

#include <QAbstractItemModelTester>
#include <QModelIndex>
#include <QPoint>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QAbstractItemView;
class QLineEdit;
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

    // The caption of the group's checked button; empty when none is.
    QString chosen(const QString &groupName) const;
    QString chosenLevel() const { return chosen(QStringLiteral("推荐装配式比例")); }

    // Displayed text of a cell.
    QString resultText(int row, int item) const;
    QString statisticsText(int record, int item) const;
    QString selectionText(int row, int item) const;
    Qt::CheckState statisticsCheck(int record) const;
    Qt::CheckState selectionCheck(int row) const;

    void clickSelectionCheckBox(int row);
    void clickSelectionCell(int row, int item);
    // The open editor of a ratio cell, if any.
    tessora::RatioEditor *ratioEditor(int row) const;
    // A click on the check box drawn in a cell of any grid.
    static void clickCheckBox(QAbstractItemView *view, const QModelIndex &index);
    // Click, then shift-click: a range of cells of the selection view.
    void selectSelectionRange(int firstRow, int firstItem, int lastRow, int lastItem);
    // Clicks a ratio cell of the selection view, presses F2 and returns its
    // open editor.
    tessora::RatioEditor *openRatioEditor(int row);
    // Selects the editor's text and types over it (an empty text clears it).
    // Characters beyond Latin-1 arrive as an input method commits them.
    void typeIntoEditor(tessora::RatioEditor *editor, const QString &text);
    // Clicks a statistics cell, presses F2 and returns its open line editor.
    QLineEdit *openStatisticsEditor(int record, int item);
    // Opens a statistics cell, types over its text and presses Enter.
    void typeIntoStatistics(int record, int item, const QString &text);
    // Puts the text on the clipboard and pastes it over the editor's text.
    void pasteIntoEditor(tessora::RatioEditor *editor, const QString &text);

    // Keys as the window system delivers them, to whichever widget has the
    // focus when each is handled: "\n" is Enter, "\t" Tab, "↓" the down arrow,
    // "⌫" Backspace, "⌦" Delete, anything else the key of that character.
    // postKeys queues them all before any is handled, as keys typed while
    // the program is busy are; typeKeys hands over one key at a time.
    void postKeys(const QString &keys);
    void typeKeys(const QString &keys);

private:
    std::unique_ptr<tessora::TForm_ZPS> m_form;
    std::vector<std::unique_ptr<QAbstractItemModelTester>> m_testers;
};

// Types text into a widget: keys for ASCII, an input method's commit beyond.
void typeText(QWidget *widget, const QString &text);

// Runs `handle` once on the next popup menu or modal dialog that opens within
// five seconds (code that opens one with exec() returns only once it closes).
void whenModalOpens(std::function<void(QWidget *)> handle);
