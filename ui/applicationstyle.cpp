#include "applicationstyle.h"

#include "celltext.h"
#include "startupimages.h"

#include <QApplication>
#include <QGroupBox>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QStyleOption>
#include <QWidget>
#include <qdrawutil.h>

#include <functional>
#include <optional>

namespace tessora {
namespace {

// An icon made on first use. Every question goes to the real icon.
class DeferredIconEngine : public QIconEngine
{
public:
    explicit DeferredIconEngine(std::function<QIcon()> make) : m_make(std::move(make)) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override
    {
        return icon().pixmap(size, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    void addPixmap(const QPixmap &pixmap, QIcon::Mode mode, QIcon::State state) override
    {
        icon().addPixmap(pixmap, mode, state);
    }
    void addFile(const QString &fileName, const QSize &size, QIcon::Mode mode,
                 QIcon::State state) override
    {
        icon().addFile(fileName, size, mode, state);
    }
    bool isNull() override { return icon().isNull(); }
    QString iconName() override { return icon().name(); }
    QString key() const override { return QStringLiteral("tessora.deferred"); }
    QIconEngine *clone() const override { return new DeferredIconEngine(*this); }

private:
    QIcon &icon()
    {
        if (!m_icon)
            m_icon = m_make();
        return *m_icon;
    }

    std::function<QIcon()> m_make;
    std::optional<QIcon> m_icon;
};

// A cell whose text takes all of it, with no check box or icon beside it: its
// layout is known without measuring the text. (An icon's place above or below
// the text is laid out from the text's height even when there is no icon.)
bool fillsWithText(const QStyleOptionViewItem &item)
{
    return item.showDecorationSelected &&
           (item.decorationPosition == QStyleOptionViewItem::Left ||
            item.decorationPosition == QStyleOptionViewItem::Right) &&
           !(item.features &
             (QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration));
}

} // namespace

ApplicationStyle::ApplicationStyle(QStyle *base) : QProxyStyle(base)
{
    // QApplication takes a style named like the desktop's for the desktop's.
    if (base)
        setObjectName(base->objectName());
    m_overFusion = baseStyle()->inherits("QFusionStyle");
    if (m_overFusion)
        m_groupBoxFrame = fusionGroupBoxFrame();
}

QIcon ApplicationStyle::standardIcon(StandardPixmap icon, const QStyleOption *option,
                                     const QWidget *widget) const
{
    if (icon != SP_ToolBarHorizontalExtensionButton && icon != SP_ToolBarVerticalExtensionButton)
        return QProxyStyle::standardIcon(icon, option, widget);
    // The option lives only for this call, so its direction is kept (without
    // one the style reads the application's then); the widget may go before
    // the icon is used.
    std::optional<Qt::LayoutDirection> direction;
    if (option)
        direction = option->direction;
    QPointer<QWidget> owner = const_cast<QWidget *>(widget);
    QPointer<const ApplicationStyle> self = this;
    return QIcon(new DeferredIconEngine([self, owner, icon, direction] {
        if (!self)
            return QIcon();
        if (!direction)
            return self->QProxyStyle::standardIcon(icon, nullptr, owner.data());
        QStyleOption kept;
        kept.direction = *direction;
        return self->QProxyStyle::standardIcon(icon, &kept, owner.data());
    }));
}

QRect ApplicationStyle::subElementRect(SubElement element, const QStyleOption *option,
                                       const QWidget *widget) const
{
    // Other styles place a cell's parts their own way (Windows narrows the
    // focus frame, widens the icon's place).
    if (!m_overFusion)
        return QProxyStyle::subElementRect(element, option, widget);
    switch (element) {
    case SE_ItemViewItemText:
    case SE_ItemViewItemFocusRect:
        if (const auto *item = qstyleoption_cast<const QStyleOptionViewItem *>(option);
            item && fillsWithText(*item))
            return item->rect; // beside nothing, the text takes the cell
        break;
    case SE_ItemViewItemCheckIndicator:
    case SE_ItemViewItemDecoration:
        // The empty places of check box and icon do not depend on the text:
        // the style gives them without measuring it when told there is none.
        if (const auto *item = qstyleoption_cast<const QStyleOptionViewItem *>(option);
            item && fillsWithText(*item) && (item->features & QStyleOptionViewItem::HasDisplay)) {
            QStyleOptionViewItem textless(*item);
            textless.features &= ~QStyleOptionViewItem::HasDisplay;
            textless.text.clear();
            return QProxyStyle::subElementRect(element, &textless, widget);
        }
        break;
    default:
        break;
    }
    return QProxyStyle::subElementRect(element, option, widget);
}

void ApplicationStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option,
                                     QPainter *painter, const QWidget *widget) const
{
    if (element != PE_FrameGroupBox || m_groupBoxFrame.isNull()) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // Fusion's frame: its image stretched between 6-pixel borders, below
    // Fusion's margin of 3 and, unless the box is bare (no title, no check
    // box), below the taller of title and check box.
    constexpr int kTopMargin = 3;
    const auto *box = qobject_cast<const QGroupBox *>(widget);
    const bool bare = box && !box->isCheckable() && box->title().isEmpty();
    const int top = bare ? kTopMargin
                         : qMax(baseStyle()->pixelMetric(PM_ExclusiveIndicatorHeight),
                                option->fontMetrics.height()) +
                               kTopMargin;
    qDrawBorderPixmap(painter, option->rect.adjusted(0, top, 0, 0), QMargins(6, 6, 6, 6),
                      m_groupBoxFrame);
}

void ApplicationStyle::drawControl(ControlElement element, const QStyleOption *option,
                                   QPainter *painter, const QWidget *widget) const
{
    const auto *item = element == CE_ItemViewItem && m_overFusion
                           ? qstyleoption_cast<const QStyleOptionViewItem *>(option)
                           : nullptr;
    // A focus frame is drawn over the text, and an edited cell's text gets a
    // box: those cells Fusion draws as ever.
    if (!item || item->text.isEmpty() || !fillsWithText(*item) ||
        (item->state & (State_HasFocus | State_Editing))) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    const CellText text(*item, proxy()->subElementRect(SE_ItemViewItemText, item, widget),
                        proxy()->pixelMetric(PM_FocusFrameHMargin, nullptr, widget) + 1);
    if (!text.isWhole()) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    // Fusion draws the rest of the cell (background, and the text last);
    // the text is drawn as it would draw it, from the layout at hand.
    QStyleOptionViewItem rest(*item);
    rest.text.clear();
    QProxyStyle::drawControl(element, &rest, painter, widget);
    painter->save();
    painter->setClipRegion(painter->hasClipping() ? painter->clipRegion() & item->rect
                                                  : QRegion(item->rect));
    QPalette::ColorGroup group =
        item->state & State_Enabled ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !(item->state & State_Active))
        group = QPalette::Inactive;
    painter->setPen(item->palette.color(
        group, item->state & State_Selected ? QPalette::HighlightedText : QPalette::Text));
    text.draw(painter);
    painter->restore();
}

void ApplicationStyle::install()
{
    QApplication::setStyle(new ApplicationStyle(QApplication::style()));
}

} // namespace tessora
