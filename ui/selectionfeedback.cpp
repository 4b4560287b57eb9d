#include "selectionfeedback.h"

#include "assessment.h"
#include "buttonchoice.h"
#include "celldelegate.h"
#include "ratioeditor.h"
#include "scheme.h"

#include <QAbstractItemView>
#include <QButtonGroup>

namespace tessora {

SelectionFeedback::SelectionFeedback(Assessment &assessment, QAbstractItemView *view,
                                     CellDelegate *delegate, QButtonGroup *levels, QObject *parent)
    : QObject(parent), m_assessment(assessment), m_view(view), m_levels(levels)
{
    connect(delegate, &CellDelegate::valueCommitted, this, &SelectionFeedback::handEdited);
    connect(delegate, &CellDelegate::checkToggled, this, &SelectionFeedback::toggled);
}

QString SelectionFeedback::tickHint()
{
    return QStringLiteral("输入选用比例以启用此项");
}

void SelectionFeedback::handEdited()
{
    const int level = m_levels->checkedId();
    if (level >= 0 && !selectionIsLevel(m_assessment, level))
        showChoice(*m_levels, -1);
}

void SelectionFeedback::toggled(const QModelIndex &index, bool checked)
{
    handEdited();
    const int row = index.row();
    if (!checked || m_assessment.selection.cell(row, SelectionTable::Enabled).booleanValue())
        return;
    // The box went back: its row has no ratio above 0 to enable. The ratio
    // becomes the current cell at once, so a key typed straight after the
    // click starts its edit; the editor itself opens once the click is done.
    const QPersistentModelIndex ratio = index.siblingAtColumn(SelectionTable::Ratio);
    m_view->setCurrentIndex(ratio);
    QMetaObject::invokeMethod(
        this, [this, ratio] { openWithHint(ratio); }, Qt::QueuedConnection);
}

void SelectionFeedback::openWithHint(const QPersistentModelIndex &ratio)
{
    if (!ratio.isValid() || !m_view->isEnabled())
        return;
    if (!m_view->indexWidget(ratio)) {
        m_view->setCurrentIndex(ratio);
        m_view->edit(ratio);
    }
    if (auto *editor = qobject_cast<RatioEditor *>(m_view->indexWidget(ratio)))
        editor->showHint(tickHint());
}

} // namespace tessora
