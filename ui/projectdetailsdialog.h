#pragma once

#include "project.h"

#include <QDialog>

class QDateEdit;
class QDialogButtonBox;
class QFormLayout;
class QLabel;
class QLineEdit;

namespace tessora {

// "项目信息…": which project and building the assessment is for, its target
// rate and who signs the sheet. Numbers are checked as they are typed, with
// the reason next to the field; OK is open only when everything is valid.
class ProjectDetailsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ProjectDetailsDialog(const ProjectDetails &details, QWidget *parent = nullptr);

    // The details as entered: texts trimmed, numbers read.
    ProjectDetails details() const;

private:
    QLineEdit *addText(const QString &name, const QString &label, const std::string &value);
    QLineEdit *addNumber(const QString &name, const QString &label, const QString &value,
                         QLabel **message);
    void check();

    QFormLayout *m_form = nullptr;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_building = nullptr;
    QLineEdit *m_client = nullptr;
    QLineEdit *m_designer = nullptr;
    QLineEdit *m_structureType = nullptr;
    QLineEdit *m_floorArea = nullptr;
    QLineEdit *m_targetRate = nullptr;
    QLineEdit *m_calculator = nullptr;
    QLineEdit *m_checker = nullptr;
    QLineEdit *m_reviewer = nullptr;
    QDateEdit *m_date = nullptr;
    QLabel *m_floorAreaMessage = nullptr;
    QLabel *m_targetRateMessage = nullptr;
    QDialogButtonBox *m_buttons = nullptr;
};

} // namespace tessora
