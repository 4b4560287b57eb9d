/*
 * Builds the ratio cell editor from a RatioSpinBox between two auto-repeating fast buttons, plus a
 * floating message label that is created lazily and parented to the window. The spin box's
 * textEdited hides the message and its stepRefused shows the refusal, while showHint also puts the
 * hint into the empty box. The event filter on the spin box re-sends Tab, Backtab and a real
 * focus-out to this container, which is the widget the item delegate watches. Hiding the editor
 * hides the message too.
 */
#include "ratioeditor.h"

#include "ratiospinbox.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>

#include <algorithm>

namespace tessora {

RatioEditor::RatioEditor(QWidget *parent)
    : QWidget(parent), m_spin(new RatioSpinBox(this)), m_fastDown(new QToolButton(this)),
      m_fastUp(new QToolButton(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Each entry sets up one fast button: « steps the spin box by -kFastStep and » by +kFastStep.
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
        // Auto-repeat keeps stepping while the button is held down.
        f.button->setAutoRepeat(true);
        f.button->setAutoRaise(true);
        f.button->setFixedWidth(14);
        // The step count is copied into a local so the lambda captures a value rather than the
        // loop's reference into this array, which ends with the constructor.
        const int steps = f.steps;
        // The spin box is the context object, so the connection is dropped if the spin box is
        // destroyed first.
        connect(f.button, &QToolButton::clicked, m_spin, [this, steps] { m_spin->stepBy(steps); });
    }
    m_fastDown->setObjectName(QStringLiteral("fastDown"));
    m_fastUp->setObjectName(QStringLiteral("fastUp"));
    layout->addWidget(m_fastDown);
    layout->addWidget(m_spin, 1);
    layout->addWidget(m_fastUp);
    m_spin->setFrame(false);
    // Focus given to the editor lands in the spin box's text.
    setFocusProxy(m_spin);
    // The frameless spin box and the flat buttons would otherwise let the cell underneath show
    // through.
    setAutoFillBackground(true);
    // Needed for eventFilter below to see the spin box's keys and focus changes.
    m_spin->installEventFilter(this);
    // Once the user types again the message has been read.
    connect(m_spin, &RatioSpinBox::textEdited, this, &RatioEditor::hideMessage);
    connect(m_spin, &RatioSpinBox::stepRefused, this, &RatioEditor::showRefusal);
}

RatioEditor::~RatioEditor()
{
    // The label is a child of the window rather than of this widget, so it would otherwise outlive
    // the editor; if the window has already deleted it, the QPointer is null and this delete does
    // nothing.
    delete m_message;
}

QLabel *RatioEditor::message() const
{
    return m_message;
}

QString RatioEditor::refusalText()
{
    return QStringLiteral("选用比例须在 0 到 100 之间");
}

bool RatioEditor::hasAcceptableText() const
{
    // Empty text reads as an invalid QVariant, which is still a value, so only text that is no
    // ratio gives false.
    return m_spin->ratio().has_value();
}

void RatioEditor::showRefusal()
{
    showMessage(refusalText(), true);
}

void RatioEditor::showHint(const QString &hint)
{
    m_spin->setPlaceholderText(hint);
    showMessage(hint, false);
}

void RatioEditor::showMessage(const QString &text, bool error)
{
    QWidget *host = window();
    // The label is made on the first message and reused for every later one.
    if (!m_message) {
        m_message = new QLabel(host);
        m_message->setObjectName(QStringLiteral("ratioMessage"));
        m_message->setFrameShape(QFrame::Box);
        m_message->setMargin(2);
        m_message->setAutoFillBackground(true);
        m_message->setFocusPolicy(Qt::NoFocus);
    }
    QPalette palette = m_message->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::ToolTipBase));
    // Both kinds use the tooltip background; an error gets dark red text and a hint keeps the
    // tooltip text colour.
    palette.setColor(QPalette::WindowText,
                     error ? QColor(0xb0, 0x00, 0x20) : palette.color(QPalette::ToolTipText));
    m_message->setPalette(palette);
    m_message->setText(text);
    m_message->setAccessibleName(text);
    // The label is sized to its text first, because the placement below depends on its height and
    // width.
    m_message->adjustSize();
    // Below the cell, or above it where the window ends.
    QPoint at = mapTo(host, QPoint(0, height()));
    // For example, with the cell's bottom at y 580 in a window 600 high and a label 30 high, 610
    // exceeds 600, so the label goes above the cell's top edge instead.
    if (at.y() + m_message->height() > host->height())
        at.setY(mapTo(host, QPoint(0, 0)).y() - m_message->height());
    // Clamps x to the range from 0 to (window width minus label width); when the label is wider
    // than the window, max makes it start at 0.
    at.setX(std::max(0, std::min(at.x(), host->width() - m_message->width())));
    m_message->move(at);
    // Raised so the grid drawn later in the stacking order does not cover it.
    m_message->raise();
    m_message->show();
}

void RatioEditor::hideMessage()
{
    if (m_message)
        m_message->hide();
}

void RatioEditor::hideEvent(QHideEvent *event)
{
    // Without this, a closed editor would leave its message floating over the window.
    hideMessage();
    QWidget::hideEvent(event);
}

bool RatioEditor::eventFilter(QObject *watched, QEvent *event)
{
    // Tab would move the focus out of the spin box before the delegate, which
    // watches this container, could commit and move to the next cell.
    if (watched == m_spin && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
            // Sent to the container so the delegate's filter sees the Tab; returning true stops
            // the spin box from moving focus itself.
            QApplication::sendEvent(this, event);
            return true;
        }
    }
    // The item delegate watches this container, but focus-out goes to the
    // spin box inside; pass it on when focus really leaves the editor.
    if (watched == m_spin && event->type() == QEvent::FocusOut) {
        QWidget *focus = QApplication::focusWidget();
        // Focus that moves to another child of the editor is not a leave. A leave is focus going
        // outside the editor, or to no widget at all.
        if (!focus || !isAncestorOf(focus)) {
            // A new event is built with the original reason because the original one was addressed
            // to the spin box.
            QFocusEvent out(QEvent::FocusOut, static_cast<QFocusEvent *>(event)->reason());
            QApplication::sendEvent(this, &out);
        }
    }
    // The focus-out is not consumed, so the spin box still handles its own.
    return QWidget::eventFilter(watched, event);
}

} // namespace tessora
