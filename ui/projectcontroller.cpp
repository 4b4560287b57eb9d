/*
 * Keeps one form's project details, file path and modified flag, and carries out the project menu
 * actions. The actions are children of this controller, are added to the form so their shortcuts
 * work, and are found again by object name through action(). Opening runs readProjectFile and
 * parseProject, and saving runs projectJson and writeProjectFile, each inside a try block; each
 * success calls setClean and rememberRecent. maybeSave guards new, open and the recent entries,
 * the form's userChanged signal marks the project modified, and every change to details, path or
 * flag ends in updateTitle.
 */
#include "projectcontroller.h"

#include "filenames.h"
#include "messagebox.h"
#include "projectdetailsdialog.h"
#include "projectfile.h"
#include "uform_zps.h"
#include "undocontroller.h"

#include <QAction>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>

namespace tessora {
namespace {

constexpr int kRecentCount = 8;
// QSettings key of the recent list, newest path first.
const char *const kRecentKey = "recentProjects";
const char *const kFilter = "Tessora 项目 (*.tessora)";

QString fromUtf8(const std::string &s)
{
    // The explicit size converts exactly s.size() bytes, including any embedded NUL.
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

std::filesystem::path toPath(const QString &path)
{
    // The path is built from UTF-16 text, so its conversion to the native form starts from Unicode
    // rather than a locale-dependent narrow string.
    return std::filesystem::path(path.toStdU16String());
}

QSettings settings()
{
    // The same organisation and application names are used on every call, so each call reads and
    // writes the same store.
    return QSettings(QStringLiteral("Tessora"), QStringLiteral("Tessora"));
}

} // namespace

ProjectDetails newProjectDetails()
{
    ProjectDetails details;
    // Only the date is set, as yyyy-MM-dd; every other field keeps its ProjectDetails default.
    details.date = QDate::currentDate().toString(Qt::ISODate).toStdString();
    return details;
}

ProjectController::ProjectController(TForm_ZPS &form)
    : QObject(&form), m_form(form), m_details(newProjectDetails())
{
    // One row per action: object name, menu text, shortcut, and the slot to connect, or nullptr
    // for the ones connected separately below.
    const struct
    {
        const char *name;
        const char *text;
        QKeySequence keys;
        void (ProjectController::*slot)();
    } actions[] = {
        {"newProject", "新建", QKeySequence::New, nullptr},
        {"openProject", "打开…", QKeySequence::Open, &ProjectController::openWithDialog},
        {"saveProject", "保存", QKeySequence::Save, nullptr},
        {"saveProjectAs", "另存为…", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), nullptr},
        {"projectDetails", "项目信息…", QKeySequence(), &ProjectController::editDetails},
        {"restoreBuiltInData", "恢复内置数据", QKeySequence(),
         &ProjectController::restoreBuiltInData},
    };
    for (const auto &a : actions) {
        auto *action = new QAction(QString::fromUtf8(a.text), this);
        action->setObjectName(QString::fromUtf8(a.name));
        action->setShortcut(a.keys);
        // With WindowShortcut, the shortcut fires wherever the focus is inside the form's window.
        action->setShortcutContext(Qt::WindowShortcut);
        if (a.slot)
            connect(action, &QAction::triggered, this, a.slot);
        // Adding the action to the form makes its shortcut live even outside any menu. The
        // controller stays its parent, which is how action() finds it.
        form.addAction(action);
    }
    // The ones that report success connect through a lambda.
    connect(action("newProject"), &QAction::triggered, this, [this] { newProject(); });
    connect(action("saveProject"), &QAction::triggered, this, [this] { save(); });
    connect(action("saveProjectAs"), &QAction::triggered, this, [this] { saveAs(); });

    // The menu belongs to the form and is refilled every time it is about to show.
    m_recentMenu = new QMenu(QStringLiteral("最近打开的项目"), &form);
    m_recentMenu->setObjectName(QStringLiteral("recentProjects"));
    connect(m_recentMenu, &QMenu::aboutToShow, this, &ProjectController::fillRecentMenu);
    connect(&form, &TForm_ZPS::userChanged, this, &ProjectController::markModified);
    updateTitle();
}

QAction *ProjectController::action(const char *objectName) const
{
    // Searches this controller's children and gives null for a name that matches none.
    return findChild<QAction *>(QString::fromUtf8(objectName));
}

void ProjectController::markModified()
{
    m_modified = true;
    updateTitle();
}

void ProjectController::setClean(const QString &path)
{
    m_path = path;
    m_modified = false;
    updateTitle();
}

void ProjectController::updateTitle()
{
    QString title = QStringLiteral("装配式建筑");
    const QString which =
        (fromUtf8(m_details.name) + QLatin1Char(' ') + fromUtf8(m_details.building)).trimmed();
    if (!which.isEmpty())
        title += QStringLiteral(" - ") + which;
    else if (!m_path.isEmpty())
        title += QStringLiteral(" - ") + QFileInfo(m_path).fileName();
    if (m_modified)
        title += QStringLiteral(" *");
    m_form.setWindowTitle(title);
}

bool ProjectController::maybeSave()
{
    // With nothing changed, the caller goes on without a question.
    if (!m_modified)
        return true;
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Tessora"),
                    QStringLiteral("当前项目有未保存的修改，是否保存？"), QMessageBox::NoButton,
                    &m_form);
    box.setObjectName(QStringLiteral("unsavedChanges"));
    QPushButton *saveButton = box.addButton(QStringLiteral("保存"), QMessageBox::AcceptRole);
    box.addButton(QStringLiteral("不保存"), QMessageBox::DestructiveRole);
    QPushButton *cancel = box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
    box.setDefaultButton(saveButton);
    box.setEscapeButton(cancel);
    box.exec();
    // Choosing Save goes on only if saving succeeds; a cancelled file dialog or a failed write
    // stops the caller.
    if (box.clickedButton() == saveButton)
        return save();
    // 不保存 goes on. 取消, Escape (which clicks 取消) or no clicked button stops.
    return box.clickedButton() != cancel && box.clickedButton() != nullptr;
}

bool ProjectController::newProject()
{
    if (!maybeSave())
        return false;
    // Open cell editors are closed first, so none is left over the data about to be replaced.
    m_form.closeEditors();
    resetToStart(m_form.assessment());
    m_form.setSchemeControls({});
    setDetails(newProjectDetails());
    setClean(QString());
    // The undo history restarts after the reset, so the new project cannot be undone back into the
    // old one.
    m_form.undoSteps().restart();
    return true;
}

void ProjectController::openWithDialog()
{
    if (!maybeSave())
        return;
    // The dialog starts in Documents for an unsaved project, and otherwise in the folder of the
    // current file.
    const QString folder = m_path.isEmpty()
                               ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                               : QFileInfo(m_path).absolutePath();
    const QString path = QFileDialog::getOpenFileName(&m_form, QStringLiteral("打开项目"), folder,
                                                      QString::fromUtf8(kFilter));
    // An empty path means the dialog was cancelled.
    if (!path.isEmpty())
        openFile(path);
}

bool ProjectController::openFile(const QString &path)
{
    ProjectState state;
    try {
        // A read or parse error leaves the open project, its path and its undo history untouched.
        state = parseProject(readProjectFile(toPath(path)));
    } catch (const ProjectFileError &e) {
        showProblem(QStringLiteral("无法打开项目"),
                    QStringLiteral("无法打开“%1”：%2")
                        .arg(QFileInfo(path).fileName(), QString::fromUtf8(e.what())));
        return false;
    }
    m_form.closeEditors();
    Assessment &assessment = m_form.assessment();
    // perform reports whether applying the loaded state succeeded.
    bool applied = m_form.perform([&] { applyProject(assessment, state); });
    m_form.setSchemeControls(state.controls);
    setDetails(state.details);
    setClean(QFileInfo(path).absoluteFilePath());
    rememberRecent(m_path);
    m_form.undoSteps().restart();
    // Figures are compared with the file's only when the state was applied. A difference is
    // reported, and the program's own recalculated figures are kept.
    const std::string mismatch = applied ? figuresMismatch(assessment, state) : std::string();
    if (!mismatch.empty())
        showProblem(QStringLiteral("计算结果不同"),
                    QStringLiteral("已按本程序重新计算。%1").arg(fromUtf8(mismatch)));
    return applied;
}

bool ProjectController::save()
{
    // A project that has never been saved has no path, so it goes through the Save As dialog.
    return m_path.isEmpty() ? saveAs() : saveTo(m_path);
}

QString ProjectController::suggestedFileName() const
{
    // For example, name "A" and building "B" give the base "A B" after safeFileName; when both are
    // empty the fallback name is used, and the extension is added in either case.
    const QString name = safeFileName(
        (fromUtf8(m_details.name) + QLatin1Char(' ') + fromUtf8(m_details.building)).trimmed());
    return (name.isEmpty() ? QStringLiteral("未命名项目") : name) +
           QString::fromUtf8(kProjectExtension);
}

bool ProjectController::saveAs()
{
    const QString folder = m_path.isEmpty()
                               ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                               : QFileInfo(m_path).absolutePath();
    QString path = QFileDialog::getSaveFileName(&m_form, QStringLiteral("项目另存为"),
                                                QDir(folder).filePath(suggestedFileName()),
                                                QString::fromUtf8(kFilter));
    if (path.isEmpty())
        return false;
    // The check ignores case, so "x.TESSORA" keeps its name, while "x" becomes "x" plus the
    // extension.
    if (!path.endsWith(QString::fromUtf8(kProjectExtension), Qt::CaseInsensitive))
        path += QString::fromUtf8(kProjectExtension);
    return saveTo(path);
}

bool ProjectController::saveTo(const QString &path)
{
    // An edit that cannot be committed stops the save before anything is written.
    if (!m_form.commitEdits())
        return false;
    try {
        writeProjectFile(toPath(path),
                         projectJson(m_form.assessment(), m_details, m_form.schemeControls()));
    } catch (const ProjectFileError &e) {
        showProblem(QStringLiteral("无法保存项目"),
                    QStringLiteral("无法保存到“%1”：%2")
                        .arg(QDir::toNativeSeparators(path), QString::fromUtf8(e.what())));
        // On failure the path and the modified flag stay as they were.
        return false;
    }
    setClean(QFileInfo(path).absoluteFilePath());
    rememberRecent(m_path);
    return true;
}

void ProjectController::editDetails()
{
    ProjectDetailsDialog dialog(m_details, &m_form);
    // Cancelling, or accepting unchanged details, leaves the project unmodified.
    if (dialog.exec() != QDialog::Accepted || dialog.details() == m_details)
        return;
    setDetails(dialog.details());
    markModified();
}

void ProjectController::setDetails(const ProjectDetails &details)
{
    m_details = details;
    updateTitle();
    // setDetails does not set the modified flag, because newProject and openFile call setClean
    // straight after it.
    emit detailsChanged(m_details);
}

void ProjectController::restoreBuiltInData()
{
    // With no project-specific statistics there is nothing to restore, so no undo step is recorded
    // and nothing is marked modified.
    if (!hasOwnData(m_form.assessment().statistics))
        return;
    m_form.closeEditors();
    // An undo step and the modified mark follow only when the restore succeeded.
    if (m_form.perform([this] { tessora::restoreBuiltInData(m_form.assessment()); })) {
        m_form.undoSteps().record();
        markModified();
    }
}

void ProjectController::rememberRecent(const QString &path)
{
    QSettings s = settings();
    QStringList recent = s.value(QString::fromUtf8(kRecentKey)).toStringList();
    // For example, a full list of eight that holds this path fifth moves it to the front and stays
    // at eight; a new path makes nine, and the oldest is dropped.
    recent.removeAll(path);
    recent.prepend(path);
    while (recent.size() > kRecentCount)
        recent.removeLast();
    s.setValue(QString::fromUtf8(kRecentKey), recent);
}

void ProjectController::fillRecentMenu()
{
    m_recentMenu->clear();
    // The list is read fresh on each showing, so it reflects the latest rememberRecent.
    const QStringList recent = settings().value(QString::fromUtf8(kRecentKey)).toStringList();
    for (const QString &path : recent) {
        QAction *open = m_recentMenu->addAction(QDir::toNativeSeparators(path));
        // The path is captured by value; choosing an entry still asks about unsaved changes before
        // opening it.
        connect(open, &QAction::triggered, this, [this, path] {
            if (maybeSave())
                openFile(path);
        });
    }
    // An empty list shows a single disabled entry instead of an empty menu.
    if (recent.isEmpty())
        m_recentMenu->addAction(QStringLiteral("（无）"))->setEnabled(false);
}

void ProjectController::showProblem(const QString &title, const QString &message)
{
    // The warning is window-modal and does not block, so the calling action returns at once.
    openMessage(&m_form, QMessageBox::Warning, title, message, QStringLiteral("projectMessage"));
}

} // namespace tessora
