/*
 * Builds the window's menu bar from actions owned elsewhere: the project's named actions and
 * recent menu, and the form's print, export, undo, redo and optimise actions. Only quit, the two
 * copy actions and about are created here. Every menu and created action gets an object name so
 * findChild can locate it.
 */
#include "mainmenu.h"

#include "exportactions.h"
#include "projectcontroller.h"
#include "uform_zps.h"
#include "undocontroller.h"

#include <QAction>
#include <QMessageBox>

namespace tessora {

MainMenu::MainMenu(TForm_ZPS &form, ProjectController &project) : QMenuBar(&form), m_form(form)
{
    setObjectName(QStringLiteral("mainMenu"));
    QMenu *file = addMenu(QStringLiteral("文件(&F)"));
    file->setObjectName(QStringLiteral("fileMenu"));
    file->addAction(project.action("newProject"));
    file->addAction(project.action("openProject"));
    file->addAction(project.action("saveProject"));
    file->addAction(project.action("saveProjectAs"));
    file->addMenu(project.recentMenu());
    file->addSeparator();
    file->addAction(project.action("projectDetails"));
    file->addAction(form.printAction());
    file->addAction(form.exports().pdfAction());
    file->addAction(form.exports().excelAction());
    file->addAction(form.exports().sheetChartAction());
    file->addSeparator();
    // Quit goes through the form's QWidget::close. Its shortcut is the platform's standard Quit
    // sequence.
    QAction *quit = file->addAction(QStringLiteral("退出"), &form, &QWidget::close);
    quit->setObjectName(QStringLiteral("quit"));
    quit->setShortcut(QKeySequence::Quit);

    QMenu *edit = addMenu(QStringLiteral("编辑(&E)"));
    edit->setObjectName(QStringLiteral("editMenu"));
    edit->addAction(form.undoSteps().undoAction());
    edit->addAction(form.undoSteps().redoAction());
    edit->addSeparator();
    // The form is the context object, so these connections end when the form is destroyed, before
    // its captured reference could dangle.
    QAction *copy =
        edit->addAction(QStringLiteral("复制"), &form, [&form] { form.copyCurrentGrid(false); });
    copy->setObjectName(QStringLiteral("copyGrid"));
    QAction *copyAll = edit->addAction(QStringLiteral("复制全部表格"), &form,
                                       [&form] { form.copyCurrentGrid(true); });
    copyAll->setObjectName(QStringLiteral("copyWholeGrid"));
    edit->addSeparator();
    edit->addAction(project.action("restoreBuiltInData"));

    QMenu *tools = addMenu(QStringLiteral("工具(&T)"));
    tools->setObjectName(QStringLiteral("toolsMenu"));
    tools->addAction(form.optimiseAction());

    QMenu *help = addMenu(QStringLiteral("帮助(&H)"));
    help->setObjectName(QStringLiteral("helpMenu"));
    QAction *about = help->addAction(QStringLiteral("关于 Tessora"), this, &MainMenu::showAbout);
    about->setObjectName(QStringLiteral("about"));
}

// Searches the bar's descendants by object name, such as fileMenu; findChild returns null when
// none matches.
QMenu *MainMenu::menu(const QString &objectName) const
{
    return findChild<QMenu *>(objectName);
}

void MainMenu::showAbout()
{
    // TESSORA_VERSION must expand to a string literal, as QStringLiteral requires.
    QMessageBox::about(&m_form, QStringLiteral("关于 Tessora"),
                       QStringLiteral("<b>Tessora</b><br>版本 %1<br><br>"
                                      "装配式建筑预制装配率与成本增量计算")
                           .arg(QStringLiteral(TESSORA_VERSION)));
}

} // namespace tessora
