#pragma once

#include "accessiblegridpart.h"

#include <QPersistentModelIndex>

namespace tessora {

// A cell of an accessible grid. Its name is the text the cell shows (a tick
// box's "是" or "否"), and it carries the cell's tip. A tick box is
// checkable; where the user ticks it, its toggle action ticks it as Space
// does. An editable cell offers its value as editable text, committed as if
// typed; other cells toggle their selection. Nothing is done through a
// disabled grid.
class AccessibleGridCell : public AccessibleGridPart,
                           public QAccessibleTableCellInterface,
                           public QAccessibleActionInterface,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface
{
public:
    AccessibleGridCell(QAbstractItemView *view, const QModelIndex &index);

    QModelIndex index() const { return m_index; }

    bool isValid() const override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString &text) override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void *interface_cast(QAccessible::InterfaceType type) override;

    bool isSelected() const override;
    QList<QAccessibleInterface *> columnHeaderCells() const override;
    QList<QAccessibleInterface *> rowHeaderCells() const override;
    int columnIndex() const override;
    int rowIndex() const override;
    int columnExtent() const override;
    int rowExtent() const override;
    QAccessibleInterface *table() const override;

    QStringList actionNames() const override;
    void doAction(const QString &name) override;
    QStringList keyBindingsForAction(const QString &name) const override;

    // The text interface of an editable cell: its value as one would type it.
    void selection(int, int *startOffset, int *endOffset) const override;
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return m_cursor; }
    void setCursorPosition(int position) override { m_cursor = position; }
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override { return int(editText().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int *startOffset, int *endOffset) const override;

    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString &text) override;
    void replaceText(int startOffset, int endOffset, const QString &text) override;

private:
    bool isCheckBox() const;
    bool isUserCheckable() const;
    bool isEditable() const;
    QString editText() const;
    // Commits a new value for an editable cell as typing it would; false when
    // the text is no value for the cell or the grid takes no input now.
    bool commit(const QString &text);
    void toggleCheck();
    void toggleSelection();

    QPersistentModelIndex m_index;
    int m_cursor = 0;
};

} // namespace tessora
