#pragma once

#include <QMenuBar>

namespace tessora {

class ProjectController;
class TForm_ZPS;

// The window's menu bar: 文件, 编辑 and 帮助, over the actions of the form and
// of its project.
class MainMenu : public QMenuBar
{
    Q_OBJECT

public:
    MainMenu(TForm_ZPS &form, ProjectController &project);

    QMenu *menu(const QString &title) const;

private:
    void showAbout();

    TForm_ZPS &m_form;
};

} // namespace tessora
