#pragma once

#include "project.h"

#include <QObject>
#include <QString>
#include <QStringList>

class QAction;
class QMenu;
class QWidget;

namespace tessora {

class TForm_ZPS;

// The project behind the window: its details, its file and whether it has
// changes not yet saved. It carries out 新建, 打开, 保存 and 另存为, keeps
// the list of recently opened projects, asks before changes are lost, and
// keeps the window title ("装配式建筑 - 项目名称 单体编号", "*" when unsaved).
class ProjectController : public QObject
{
    Q_OBJECT

public:
    explicit ProjectController(TForm_ZPS &form);

    const ProjectDetails &details() const { return m_details; }
    QString filePath() const { return m_path; }
    bool isModified() const { return m_modified; }

    // The menu actions, by object name: newProject, openProject, saveProject,
    // saveProjectAs, projectDetails, restoreBuiltInData.
    QAction *action(const char *objectName) const;
    QMenu *recentMenu() const { return m_recentMenu; }

    // 新建: the start state and empty details, after asking about changes.
    bool newProject();
    // Opens a file; false, with the reason shown, when it cannot be opened
    // (the project that was open stays as it was) or the user cancels.
    bool openFile(const QString &path);
    bool save();
    bool saveAs();
    bool saveTo(const QString &path);
    // 保存 / 不保存 / 取消 when there are unsaved changes; true to go on.
    bool maybeSave();
    void editDetails();
    void setDetails(const ProjectDetails &details);
    void restoreBuiltInData();

signals:
    void detailsChanged(const tessora::ProjectDetails &details);

private:
    void markModified();
    void setClean(const QString &path);
    void updateTitle();
    void rememberRecent(const QString &path);
    void fillRecentMenu();
    void openWithDialog();
    void showProblem(const QString &title, const QString &message);
    QString suggestedFileName() const;

    TForm_ZPS &m_form;
    ProjectDetails m_details;
    QString m_path;
    bool m_modified = false;
    QMenu *m_recentMenu = nullptr;
};

// Details of a new project: today's date, the usual target.
ProjectDetails newProjectDetails();

} // namespace tessora
