#pragma once

#include "table.h"

#include <QPersistentModelIndex>
#include <QPointer>
#include <QStyledItemDelegate>

namespace tessora {

// The one delegate of the grids. The model's EditorKindRole says which editor
// a cell takes. It reports user edits as signals, and can post the value of
// its open editor to the model without raising them (the pending edit).
// A typed text that is no value of its cell is never committed: the editor
// stays open with it and says why, until it is corrected or Escape restores
// the cell's value.
class CellDelegate : public QStyledItemDelegate, public PendingEditCommitter
{
    Q_OBJECT

public:
    explicit CellDelegate(QObject *parent = nullptr);
    ~CellDelegate() override;

    // Makes this delegate the one that posts the pending edit before the
    // table's operations read it, until the delegate goes.
    void commitPendingEditsFor(Table &table);

    // Paints nothing for a cell outside the region being repainted: a tree
    // view paints each column of a row of which anything is to be repainted.
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void destroyEditor(QWidget *editor, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

    // Commits a value given other than through an editor (by assistive
    // technology): written and reported like a typed value when it differs.
    bool commitValue(QAbstractItemModel *model, const QModelIndex &index, const QVariant &value);

    // Posts the open editor's value when it differs from the model's.
    void commitPendingEdit() override;
    // Ends the open edit as leaving the cell does: a changed value is
    // committed (and reported), the editor closes. A text that cannot be
    // committed keeps the editor open with the focus and a message: false.
    bool commitAndCloseEditor();
    // Whether an open editor holds a text that cannot be committed.
    bool holdsRefusedEdit() const;
    // Gives the open editor the focus again and says why its text is refused.
    void showRefusal() const;

    // Empties the cells among these that may be empty (the ratios), as
    // committing an empty text in each would, reported as one commit. True
    // when there was such a cell, emptied now or already.
    bool clearCells(QAbstractItemModel *model, const QModelIndexList &cells) const;

signals:
    // The user toggled a check box to `checked`; the operation that follows
    // may have set it back, so the model says what it is now.
    void checkToggled(const QModelIndex &index, bool checked) const;
    // The user committed a changed value; it is in the model.
    void valueCommitted(const QModelIndex &index) const;
    // Enter committed this cell's edit and closed its editor.
    void committedWithEnter(const QModelIndex &index) const;

protected:
    // Enter commits and closes at once; a refused ratio or quantity is not
    // committed by Enter, Tab or leaving the cell: the editor stays open
    // with the reason beside it.
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    // Writes the editor's value if it changed; true when it wrote.
    bool post(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const;
    bool write(QAbstractItemModel *model, const QModelIndex &index, const QVariant &value) const;
    // Whether an editor's text may be committed; when not, says why.
    bool refuses(QWidget *editor) const;

    Table *m_committedTable = nullptr;
    mutable QPointer<QWidget> m_openEditor;
    mutable QPersistentModelIndex m_openIndex;
};

} // namespace tessora
