/*
 * Edits a copy of ProjectDetails in a form of line edits and a date picker; details() reads the
 * fields back into a new value when asked. The two number fields are checked on every keystroke by
 * check(). check() shows floorAreaProblem or targetRateProblem beside each field and enables OK
 * only when both messages are empty. Text fields are trimmed on the way out, the floor area may
 * stay blank, and the date falls back to today when the stored one is not a valid ISO date.
 */
#include "projectdetailsdialog.h"

#include "decimaltext.h"
#include "displayformat.h"

#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <limits>

namespace tessora {
namespace {

QString fromUtf8(const std::string &s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

std::string trimmed(const QLineEdit *edit)
{
    // Leading and trailing whitespace is dropped, so a field of spaces is read as empty.
    return edit->text().trimmed().toStdString();
}

// A number field's value, or NaN when its text is no number.
double numberIn(const QLineEdit *edit)
{
    const std::optional<double> x = parseDecimal(edit->text().toStdString());
    // The problem functions, not this helper, decide how NaN is reported.
    return x ? *x : std::numeric_limits<double>::quiet_NaN();
}

} // namespace

ProjectDetailsDialog::ProjectDetailsDialog(const ProjectDetails &d, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("projectDetailsDialog"));
    setWindowTitle(QStringLiteral("项目信息"));
    auto *layout = new QVBoxLayout(this);
    m_form = new QFormLayout;
    layout->addLayout(m_form);

    m_name = addText(QStringLiteral("name"), QStringLiteral("项目名称："), d.name);
    m_building = addText(QStringLiteral("building"), QStringLiteral("单体编号："), d.building);
    m_client = addText(QStringLiteral("client"), QStringLiteral("建设单位："), d.client);
    m_designer = addText(QStringLiteral("designer"), QStringLiteral("设计单位："), d.designer);
    m_structureType =
        addText(QStringLiteral("structureType"), QStringLiteral("结构类型："), d.structureType);
    m_floorArea =
        addNumber(QStringLiteral("floorArea"), QStringLiteral("地上建筑面积（m²）："),
                  d.floorArea ? QString::fromStdString(formatShortest(*d.floorArea)) : QString(),
                  &m_floorAreaMessage);
    m_floorArea->setPlaceholderText(QStringLiteral("可不填"));
    m_targetRate =
        addNumber(QStringLiteral("targetRate"), QStringLiteral("目标预制装配率（%）："),
                  QString::fromStdString(formatShortest(d.targetRate)), &m_targetRateMessage);
    m_calculator = addText(QStringLiteral("calculator"), QStringLiteral("计算人："), d.calculator);
    m_checker = addText(QStringLiteral("checker"), QStringLiteral("校对人："), d.checker);
    m_reviewer = addText(QStringLiteral("reviewer"), QStringLiteral("审核人："), d.reviewer);
    m_date = new QDateEdit(this);
    m_date->setObjectName(QStringLiteral("date"));
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    const QDate date = QDate::fromString(fromUtf8(d.date), Qt::ISODate);
    // An empty or malformed stored date shows as today; accepting the dialog then stores today's
    // date.
    m_date->setDate(date.isValid() ? date : QDate::currentDate());
    m_form->addRow(QStringLiteral("日期："), m_date);

    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    m_buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(m_buttons);
    // Running check once matches the messages and the OK button to the starting values; for
    // example, a stored target that the rule refuses disables OK from the start.
    check();
}

QLineEdit *ProjectDetailsDialog::addText(const QString &name, const QString &label,
                                         const std::string &value)
{
    auto *edit = new QLineEdit(fromUtf8(value), this);
    edit->setObjectName(name);
    // A UTF-8 character takes at most four bytes, so a limit of, for example, 400 bytes allows 100
    // characters.
    edit->setMaxLength(int(limits::kMaxTextBytes / 4)); // any UTF-8 text stays in bounds
    m_form->addRow(label, edit);
    return edit;
}

QLineEdit *ProjectDetailsDialog::addNumber(const QString &name, const QString &label,
                                           const QString &value, QLabel **message)
{
    auto *edit = new QLineEdit(value, this);
    edit->setObjectName(name);
    *message = new QLabel(this);
    (*message)->setObjectName(name + QStringLiteral("Message"));
    (*message)->setStyleSheet(QStringLiteral("color: #b00020;"));
    auto *row = new QHBoxLayout;
    row->addWidget(edit, 1);
    row->addWidget(*message);
    m_form->addRow(label, row);
    // Each change to either number field runs check again, so the message and the OK button follow
    // what is typed.
    connect(edit, &QLineEdit::textChanged, this, &ProjectDetailsDialog::check);
    return edit;
}

void ProjectDetailsDialog::check()
{
    // A blank floor area is allowed and gives no message; the target rate is always checked.
    const bool noArea = m_floorArea->text().trimmed().isEmpty();
    const QString area =
        noArea ? QString() : QString::fromStdString(floorAreaProblem(numberIn(m_floorArea)));
    const QString target = QString::fromStdString(targetRateProblem(numberIn(m_targetRate)));
    m_floorAreaMessage->setText(area);
    m_targetRateMessage->setText(target);
    // OK is enabled only when neither field reports a problem.
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(area.isEmpty() && target.isEmpty());
}

ProjectDetails ProjectDetailsDialog::details() const
{
    ProjectDetails d;
    d.name = trimmed(m_name);
    d.building = trimmed(m_building);
    d.client = trimmed(m_client);
    d.designer = trimmed(m_designer);
    d.structureType = trimmed(m_structureType);
    if (!m_floorArea->text().trimmed().isEmpty())
        d.floorArea = numberIn(m_floorArea);
    d.targetRate = numberIn(m_targetRate);
    d.calculator = trimmed(m_calculator);
    d.checker = trimmed(m_checker);
    d.reviewer = trimmed(m_reviewer);
    // The date is written in ISO form, the same form the constructor parses.
    d.date = m_date->date().toString(Qt::ISODate).toStdString();
    return d;
}

} // namespace tessora
