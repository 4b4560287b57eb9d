#include "ratioeditor.h"

#include "ratiospinbox.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QToolButton>

namespace tessora {

RatioEditor::RatioEditor(QWidget *parent)
    : QWidget(parent), m_spin(new RatioSpinBox(this)), m_fastDown(new QToolButton(this)),
      m_fastUp(new QToolButton(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const struct
    {
        QToolButton *button;
        const char *text;
        const char *tip;
        int steps;
    } fast[] = {{m_fastDown, "«", "-10", -kFastStep}, {m_fastUp, "»", "+10", kFastStep}};
    for (const auto &f : fast) {
        f.button->setText(QString::fromUtf8(f.text));
        f.button->setToolTip(QString::fromUtf8(f.tip));
        f.button->setFocusPolicy(Qt::NoFocus);
        f.button->setAutoRepeat(true);
        f.button->setAutoRaise(true);
        f.button->setFixedWidth(14);
        const int steps = f.steps;
        connect(f.button, &QToolButton::clicked, m_spin, [this, steps] { m_spin->stepBy(steps); });
    }
    m_fastDown->setObjectName(QStringLiteral("fastDown"));
    m_fastUp->setObjectName(QStringLiteral("fastUp"));
    layout->addWidget(m_fastDown);
    layout->addWidget(m_spin, 1);
    layout->addWidget(m_fastUp);
    m_spin->setFrame(false);
    setFocusProxy(m_spin);
    setAutoFillBackground(true);
    m_spin->installEventFilter(this);
}

bool RatioEditor::eventFilter(QObject *watched, QEvent *event)
{
    // The item delegate watches this container, but focus-out goes to the
    // spin box inside; pass it on when focus really leaves the editor.
    if (watched == m_spin && event->type() == QEvent::FocusOut) {
        QWidget *focus = QApplication::focusWidget();
        if (!focus || !isAncestorOf(focus)) {
            QFocusEvent out(QEvent::FocusOut, static_cast<QFocusEvent *>(event)->reason());
            QApplication::sendEvent(this, &out);
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tessora
