#include "celldelegate.h"

#include "itemroles.h"
#include "numbereditor.h"
#include "ratioeditor.h"
#include "ratiospinbox.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>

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
        return a.toDouble() == b.toDouble() && a.typeId() == b.typeId();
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
    case EditorKind::Number: {
        auto *number = new NumberEditor(parent);
        number->setRule(index.data(NumberRuleRole).value<NumberRule>());
        editor = number;
        break;
    }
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
        ratio->spinBox()->setRatio(index.data(Qt::EditRole));
        return;
    }
    if (auto *number = qobject_cast<NumberEditor *>(editor)) {
        number->setValue(index.data(Qt::EditRole).toDouble());
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

bool CellDelegate::post(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    QVariant value;
    if (auto *ratio = qobject_cast<RatioEditor *>(editor)) {
        ratio->spinBox()->interpretText();
        value = ratio->spinBox()->ratio();
    } else if (auto *number = qobject_cast<NumberEditor *>(editor)) {
        // A refused value is not written: the old one stays.
        const std::optional<double> typed = number->value();
        if (!typed)
            return false;
        value = *typed;
    } else if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        value = line->text();
    } else {
        return false;
    }
    return write(model, index, value);
}

bool CellDelegate::write(QAbstractItemModel *model, const QModelIndex &index,
                         const QVariant &value) const
{
    if (sameValue(value, index.data(Qt::EditRole)))
        return false;
    return model->setData(index, value, Qt::EditRole);
}

bool CellDelegate::commitValue(QAbstractItemModel *model, const QModelIndex &index,
                               const QVariant &value)
{
    if (!write(model, index, value))
        return false;
    emit valueCommitted(index);
    return true;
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

void CellDelegate::commitAndCloseEditor()
{
    if (!m_openEditor)
        return;
    QWidget *editor = m_openEditor;
    emit commitData(editor);
    emit closeEditor(editor, QAbstractItemDelegate::NoHint);
}

bool CellDelegate::eventFilter(QObject *object, QEvent *event)
{
    auto *number = qobject_cast<NumberEditor *>(object);
    if (number && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const bool commits = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab ||
                             key == Qt::Key_Backtab;
        if (commits && !number->problem().isEmpty()) {
            number->showProblem();
            return true;
        }
    }
    if (number && event->type() == QEvent::FocusOut && !number->problem().isEmpty())
        number->showProblem(); // leaving the cell keeps the old value
    return QStyledItemDelegate::eventFilter(object, event);
}

bool CellDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
                               const QStyleOptionViewItem &option, const QModelIndex &index)
{
    const QVariant before = index.data(Qt::CheckStateRole);
    const bool handled = QStyledItemDelegate::editorEvent(event, model, option, index);
    if (handled && editorKindOf(index) == EditorKind::CheckBox &&
        index.data(Qt::CheckStateRole) != before)
        emit checkToggled(index);
    return handled;
}

} // namespace tessora
