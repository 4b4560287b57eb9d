#pragma once

#include "mergedcellstableview.h"

#include <QBasicTimer>
#include <QPersistentModelIndex>

namespace tessora {

class CellDelegate;

// The grid a column of values is typed into, with a spreadsheet's habits:
// a key typed on the current cell always starts its edit with that key, even
// just after a click on it; Enter commits and moves to the cell below; Tab
// goes to the next cell one can type into, never into a merged column;
// Delete or Backspace empties the selected cells that may be empty. An edit
// whose text is refused stays open until it is corrected or abandoned.
class EntryTableView : public MergedCellsTableView
{
    Q_OBJECT

public:
    explicit EntryTableView(QWidget *parent = nullptr);

    // Sets the delegate of every cell and follows its commits.
    void setCellDelegate(CellDelegate *delegate);

protected:
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

protected slots:
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    void moveBelow(const QModelIndex &index);
    bool isTabStop(const QModelIndex &index) const;

    CellDelegate *m_delegate = nullptr;
    // A click on the current cell edits it once no double click follows.
    QBasicTimer m_clickEdit;
    QPersistentModelIndex m_clickEditIndex;
};

} // namespace tessora
