#include "sheetpreviewdialog.h"

#include <QAction>
#include <QCoreApplication>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>

namespace tessora {

SheetPreviewDialog::SheetPreviewDialog(QPrinter *printer, QWidget *parent)
    : QPrintPreviewDialog(printer, parent)
{
    setWindowTitle(QStringLiteral("打印计算书"));

    // Qt's dialog names its actions only by their (translated) texts.
    const QString print = QCoreApplication::translate("QPrintPreviewDialog", "Print");
    for (QAction *action : findChildren<QAction *>()) {
        if (action->text() == print)
            m_print = action;
        else if (action->objectName() == QLatin1String("fitWidthAction"))
            action->trigger(); // through the dialog, so its buttons show the mode
    }
    if (m_print) {
        m_print->setShortcut(QKeySequence::Print);
        m_print->setToolTip(QStringLiteral("%1 (%2)").arg(
            print, m_print->shortcut().toString(QKeySequence::NativeText)));
    }
    for (QToolBar *toolBar : findChildren<QToolBar *>()) {
        // 打印 leads the tool bar, so a narrow screen never folds it away.
        if (m_print && toolBar->actions().contains(m_print)) {
            toolBar->removeAction(m_print);
            QAction *first = toolBar->actions().value(0);
            toolBar->insertAction(first, m_print);
            toolBar->insertSeparator(first);
        }
        // Tool bar buttons take no focus by default; here Tab is the way to them.
        for (QToolButton *button : toolBar->findChildren<QToolButton *>())
            if (!button->inherits("QToolBarExtension"))
                button->setFocusPolicy(Qt::TabFocus);
    }

    const QScreen *screen = parent ? parent->screen() : this->screen();
    if (screen) {
        const QRect free = screen->availableGeometry();
        const QSize size(int(free.width() * kScreenShare), int(free.height() * kScreenShare));
        resize(size);
        move(free.center() - QPoint(size.width() / 2, size.height() / 2));
    }
}

} // namespace tessora
