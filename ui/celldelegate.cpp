#include "celldelegate.h"

#include "itemroles.h"
#include "ratioeditor.h"
#include "ratiospinbox.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>

#include <bit>

namespace tessora {
namespace {

EditorKind editorKindOf(const QModelIndex &index)
{
    return static_cast<EditorKind>(index.data(EditorKindRole).toInt());
}

bool sameValue(const QVariant &a, const QVariant &b)
{
    if (!a.isValid() || !b.isValid())
        return a.isValid() == b.isValid();
    if (a.typeId() == QMetaType::Double || b.typeId() == QMetaType::Double)
        return a.typeId() == b.typeId() &&
               std::bit_cast<quint64>(a.toDouble()) == std::bit_cast<quint64>(b.toDouble());
    return a == b;
}

} // namespace

CellDelegate::CellDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

CellDelegate::~CellDelegate()
{
    if (m_committedTable)
        m_committedTable->setPendingEditCommitter(nullptr);
}

void CellDelegate::commitPendingEditsFor(Table &table)
{
    m_committedTable = &table;
    table.setPendingEditCommitter(this);
}

QWidget *CellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    QWidget *editor = nullptr;
    switch (editorKindOf(index)) {
    case EditorKind::RatioSpin:
        editor = new RatioEditor(parent);
        break;
    case EditorKind::Text:
        editor = QStyledItemDelegate::createEditor(parent, option, index);
        break;
    case EditorKind::None:
    case EditorKind::CheckBox:
        return nullptr;
    }
    m_openEditor = editor;
    m_openIndex = index;
    return editor;
}

void CellDelegate::destroyEditor(QWidget *editor, const QModelIndex &index) const
{
    if (editor == m_openEditor) {
        m_openEditor = nullptr;
        m_openIndex = QPersistentModelIndex();
    }
    QStyledItemDelegate::destroyEditor(editor, index);
}

void CellDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *ratio = qobject_cast<RatioEditor *>(editor)) {
        // A change elsewhere in the table also reaches open editors; only a
        // new value of this cell replaces what is being typed.
        const QVariant value = index.data(Qt::EditRole);
        if (ratio->spinBox()->isShowing(value))
            return;
        ratio->spinBox()->setRatio(value);
        // Typing replaces the value, as in a spreadsheet.
        ratio->spinBox()->selectAll();
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

bool CellDelegate::post(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    QVariant value;
    if (auto *ratio = qobject_cast<RatioEditor *>(editor)) {
        const std::optional<QVariant> typed = ratio->spinBox()->ratio();
        if (!typed)
            return false;
        value = *typed;
    } else if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        value = line->text();
    } else {
        return false;
    }
    if (sameValue(value, index.data(Qt::EditRole)))
        return false;
    return model->setData(index, value, Qt::EditRole);
}

void CellDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                const QModelIndex &index) const
{
    if (post(editor, model, index))
        emit valueCommitted(index);
}

void CellDelegate::commitPendingEdit()
{
    if (!m_openEditor || !m_openIndex.isValid())
        return;
    auto *view = qobject_cast<QAbstractItemView *>(parent());
    QAbstractItemModel *model = view ? view->model() : nullptr;
    if (model && m_openIndex.model() == model)
        post(m_openEditor, model, m_openIndex);
}

bool CellDelegate::refuses(QWidget *editor) const
{
    auto *ratio = qobject_cast<RatioEditor *>(editor);
    if (!ratio || ratio->hasAcceptableText())
        return false;
    ratio->showRefusal();
    return true;
}

bool CellDelegate::holdsRefusedEdit() const
{
    auto *ratio = qobject_cast<RatioEditor *>(m_openEditor.data());
    return ratio && !ratio->hasAcceptableText();
}

void CellDelegate::showRefusal() const
{
    if (auto *ratio = qobject_cast<RatioEditor *>(m_openEditor.data())) {
        ratio->setFocus();
        ratio->showRefusal();
    }
}

bool CellDelegate::commitAndCloseEditor()
{
    if (!m_openEditor)
        return true;
    QWidget *editor = m_openEditor;
    if (holdsRefusedEdit()) {
        showRefusal();
        return false;
    }
    emit commitData(editor);
    emit closeEditor(editor, QAbstractItemDelegate::NoHint);
    return true;
}

bool CellDelegate::clearCells(QAbstractItemModel *model, const QModelIndexList &cells) const
{
    bool ratios = false;
    QModelIndex first;
    for (const QModelIndex &cell : cells) {
        if (editorKindOf(cell) != EditorKind::RatioSpin)
            continue;
        ratios = true;
        if (cell.data(Qt::EditRole).isValid() && model->setData(cell, QVariant(), Qt::EditRole) &&
            !first.isValid())
            first = cell;
    }
    // One commit for them all: the operation that follows reads every row.
    if (first.isValid())
        emit valueCommitted(first);
    return ratios;
}

bool CellDelegate::eventFilter(QObject *object, QEvent *event)
{
    auto *editor = qobject_cast<QWidget *>(object);
    if (!editor)
        return QStyledItemDelegate::eventFilter(object, event);
    if (event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Enter:
        case Qt::Key_Return: {
            // Committed and closed now, before the next key is handled: Qt
            // commits Enter through a queued call, after keys typed ahead
            // have gone to the closing editor.
            if (refuses(editor))
                return true;
            const QModelIndex index =
                editor == m_openEditor ? QModelIndex(m_openIndex) : QModelIndex();
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::SubmitModelCache);
            if (index.isValid())
                emit committedWithEnter(index);
            return true;
        }
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            if (refuses(editor))
                return true;
            break;
        default:
            break;
        }
    } else if (event->type() == QEvent::FocusOut && refuses(editor)) {
        // Focus goes where the user put it; the editor keeps the text.
        return true;
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

bool CellDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
                               const QStyleOptionViewItem &option, const QModelIndex &index)
{
    const QVariant before = index.data(Qt::CheckStateRole);
    const bool handled = QStyledItemDelegate::editorEvent(event, model, option, index);
    const QVariant after = index.data(Qt::CheckStateRole);
    if (handled && editorKindOf(index) == EditorKind::CheckBox && after != before)
        emit checkToggled(index, after.value<Qt::CheckState>() == Qt::Checked);
    return handled;
}

} // namespace tessora
