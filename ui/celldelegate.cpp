/*
 * Creates the editor each cell's EditorKindRole names, tracks the one open editor and its index,
 * and routes what is typed into the model. setModelData and commitValue write and then emit
 * valueCommitted; commitPendingEdit, called by the table before its operations read it, writes
 * without signals. All of these go through write, which skips a value equal to the model's. The
 * event filter commits on Enter at once and keeps a refused ratio or quantity in its open editor
 * on Enter, Tab or focus loss. m_openEditor is a QPointer, so an editor deleted elsewhere reads as
 * null.
 */
#include "celldelegate.h"

#include "itemroles.h"
#include "numbereditor.h"
#include "ratioeditor.h"
#include "ratiospinbox.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPaintEngine>
#include <QPainter>

#include <bit>

namespace tessora {
namespace {

bool sameValue(const QVariant &a, const QVariant &b)
{
    // An invalid value equals only another invalid one, so clearing an empty cell writes nothing.
    if (!a.isValid() || !b.isValid())
        return a.isValid() == b.isValid();
    // Doubles are compared by bit pattern and by type: 0.0 and -0.0 differ, and an int 5 against a
    // double 5.0 counts as changed and is written.
    if (a.typeId() == QMetaType::Double || b.typeId() == QMetaType::Double)
        return a.typeId() == b.typeId() &&
               std::bit_cast<quint64>(a.toDouble()) == std::bit_cast<quint64>(b.toDouble());
    return a == b;
}

} // namespace

CellDelegate::CellDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

CellDelegate::~CellDelegate()
{
    // Unregistering keeps the table from calling back into a deleted delegate.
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
    // A painter without a paint engine gives an empty region, and then the cell is painted as
    // usual.
    const QRegion exposed = engine ? engine->systemClip() : QRegion();
    // The cell rectangle is mapped through the device transform because the system clip is in
    // device coordinates.
    if (!exposed.isEmpty() && !exposed.intersects(painter->deviceTransform().mapRect(option.rect)))
        return;
    QStyledItemDelegate::paint(painter, option, index);
}

QWidget *CellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    QWidget *editor = nullptr;
    // The opened editor and its index are recorded so commitPendingEdit and the refusal checks can
    // find it later.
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
        // These kinds have no editor: a check box is toggled through editorEvent.
        return nullptr;
    }
    m_openEditor = editor;
    m_openIndex = index;
    return editor;
}

void CellDelegate::destroyEditor(QWidget *editor, const QModelIndex &index) const
{
    // Only the tracked editor clears the record, so destroying some other editor leaves it in
    // place.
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
    if (auto *number = qobject_cast<NumberEditor *>(editor)) {
        // An invalid model value converts to 0 here.
        number->setValue(index.data(Qt::EditRole).toDouble());
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

bool CellDelegate::post(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    QVariant value;
    if (auto *ratio = qobject_cast<RatioEditor *>(editor)) {
        const std::optional<QVariant> typed = ratio->spinBox()->ratio();
        // An empty optional means the text is refused; nothing is written and the old value stays.
        if (!typed)
            return false;
        value = *typed;
    } else if (auto *number = qobject_cast<NumberEditor *>(editor)) {
        // A refused value is not written: the old one stays.
        const std::optional<double> typed = number->value();
        if (!typed)
            return false;
        value = *typed;
    } else if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        value = line->text();
    } else {
        // Any other editor type writes nothing.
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
    // Nothing is posted when no editor is open or its index has become invalid.
    if (!m_openEditor || !m_openIndex.isValid())
        return;
    auto *view = qobject_cast<QAbstractItemView *>(parent());
    QAbstractItemModel *model = view ? view->model() : nullptr;
    // The delegate's parent must be the view; the index must belong to the view's current model.
    // No valueCommitted is emitted here.
    if (model && m_openIndex.model() == model)
        post(m_openEditor, model, m_openIndex);
}

// A ratio that is no number from 0 to 100, or a quantity its rule refuses.
static bool isRefused(QWidget *editor)
{
    // A null editor matches neither cast, so with no editor open nothing counts as refused.
    if (auto *ratio = qobject_cast<RatioEditor *>(editor))
        return !ratio->hasAcceptableText();
    if (auto *number = qobject_cast<NumberEditor *>(editor))
        return !number->problem().isEmpty();
    return false;
}

static void showRefusalOf(QWidget *editor)
{
    if (auto *ratio = qobject_cast<RatioEditor *>(editor))
        ratio->showRefusal();
    else if (auto *number = qobject_cast<NumberEditor *>(editor))
        number->showProblem();
}

bool CellDelegate::refuses(QWidget *editor) const
{
    if (!isRefused(editor))
        return false;
    showRefusalOf(editor);
    return true;
}

bool CellDelegate::holdsRefusedEdit() const
{
    return isRefused(m_openEditor.data());
}

void CellDelegate::showRefusal() const
{
    if (QWidget *editor = m_openEditor.data(); isRefused(editor)) {
        editor->setFocus();
        showRefusalOf(editor);
    }
}

bool CellDelegate::commitAndCloseEditor()
{
    // With no editor open there is nothing to end, which counts as success.
    if (!m_openEditor)
        return true;
    QWidget *editor = m_openEditor;
    if (holdsRefusedEdit()) {
        showRefusal();
        return false;
    }
    emit commitData(editor);
    // NoHint closes the editor without moving the current cell.
    emit closeEditor(editor, QAbstractItemDelegate::NoHint);
    return true;
}

bool CellDelegate::clearCells(QAbstractItemModel *model, const QModelIndexList &cells) const
{
    bool ratios = false;
    QModelIndex first;
    for (const QModelIndex &cell : cells) {
        // Only ratio cells may be emptied; already-empty ones count toward the result but are not
        // written.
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
            // The index is read before closeEditor, since closing destroys the editor and
            // destroyEditor clears m_openIndex.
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
            // A refused text keeps Tab from leaving the cell; otherwise the base class moves on as
            // usual.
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
    // The check state is read before and after the base handling so that only a real change is
    // reported.
    const QVariant before = index.data(Qt::CheckStateRole);
    const bool handled = QStyledItemDelegate::editorEvent(event, model, option, index);
    const QVariant after = index.data(Qt::CheckStateRole);
    // checkToggled is emitted only for check-box cells, only when the event was handled and only
    // when the state changed.
    if (handled && editorKindOf(index) == EditorKind::CheckBox && after != before)
        emit checkToggled(index, after.value<Qt::CheckState>() == Qt::Checked);
    return handled;
}

} // namespace tessora
