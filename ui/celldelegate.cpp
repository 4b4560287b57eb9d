#include "celldelegate.h"

#include "itemroles.h"
#include "ratioeditor.h"
#include "ratiospinbox.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QPaintEngine>
#include <QPainter>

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

void CellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                         const QModelIndex &index) const
{
    // The system clip is the region being repainted, in device coordinates;
    // anything drawn outside it is discarded.
    const QPaintEngine *engine = painter->paintEngine();
    const QRegion exposed = engine ? engine->systemClip() : QRegion();
    if (!exposed.isEmpty() && !exposed.intersects(painter->deviceTransform().mapRect(option.rect)))
        return;
    QStyledItemDelegate::paint(painter, option, index);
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
        ratio->spinBox()->setRatio(index.data(Qt::EditRole));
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

void CellDelegate::commitAndCloseEditor()
{
    if (!m_openEditor)
        return;
    QWidget *editor = m_openEditor;
    emit commitData(editor);
    emit closeEditor(editor, QAbstractItemDelegate::NoHint);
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
