#pragma once

#include "table.h"

#include <QPersistentModelIndex>
#include <QPointer>
#include <QStyledItemDelegate>

namespace tessora {

// The one delegate of the grids. The model's EditorKindRole says which editor
// a cell takes. It reports user edits as signals, and can post the value of
// its open editor to the model without raising them (the pending edit).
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
    // view paints each column of a row of which any part is to be repainted.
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

    // Posts the open editor's value when it differs from the model's.
    void commitPendingEdit() override;
    // Ends the open edit as leaving the cell does: a changed value is
    // committed (and reported), the editor closes.
    void commitAndCloseEditor();

signals:
    // The user toggled a check box; the new state is in the model.
    void checkToggled(const QModelIndex &index) const;
    // The user committed a changed value; it is in the model.
    void valueCommitted(const QModelIndex &index) const;

private:
    // Writes the editor's value if it changed; true when it wrote.
    bool post(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const;

    Table *m_committedTable = nullptr;
    mutable QPointer<QWidget> m_openEditor;
    mutable QPersistentModelIndex m_openIndex;
};

} // namespace tessora
