/*
 * Decides how a capsule-shaped text button and a round icon button look, measure themselves, paint
 * and take clicks. For the text button, one function maps kind, size and state to a look, and both
 * sizeHint and paintEvent read it, so layout and drawing agree. Hovering is a flag that switches
 * the fill at once, while a press runs an animation whose progress paintEvent turns into scale and
 * fill. Both buttons repaint when the shared theme changes, and both limit clicks to their round
 * outline instead of the full rectangle.
 */
#include "OrbrinMac/Design/OrbrinButton.h"

#include "OrbrinMac/Design/Colors.h"
#include "OrbrinMac/Design/DesignTheme.h"

#include <QEnterEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

// The regular size leaves the switch for the final return, which also catches a value outside the
// enum. With no default label, compilers can warn when a new size is not handled.
double buttonSide(ControlSize size)
{
    switch (size) {
    case ControlSize::mini: return 28;
    case ControlSize::small: return 32;
    case ControlSize::large: return 40;
    case ControlSize::extraLarge: return 44;
    case ControlSize::regular: break;
    }
    return 36;
}

namespace {

bool isCompact(ControlSize size)
{
    return size == ControlSize::small || size == ControlSize::mini;
}

// "white" is answered here and never reaches the named colour lookup.
QColor colorOf(const QString& name)
{
    if (name == u"white")
        return Qt::white;
    return Colors::named(name);
}

constexpr double labelIconSize = 16;
constexpr double labelIconSpacing = 6;

} // namespace

namespace OrbrinButtonStyle {

// The result depends on the arguments alone, so a look can be computed for a state the button is
// not in, as paintEvent does to blend fills. A primary button of regular size with text gets side
// 36, padding 16 and PrimaryFill, or PrimaryHover once hovered or pressed.
Look look(Kind kind, ControlSize size, bool iconOnly, const State& state)
{
    Look result {};
    result.textStyle = isCompact(size) ? TextStyle::callout : TextStyle::body;
    // Without padding, an icon-only button takes its width from the side length: at mini size, the
    // larger of 28 and the 16 of the icon.
    result.horizontalPadding = iconOnly ? 0 : (isCompact(size) ? 12 : 16);
    result.side = buttonSide(size);
    result.opacity = state.enabled ? 1.0 : 0.45;
    result.scale = state.pressed && !state.reduceMotion ? 0.97 : 1.0;
    result.borderWidth = 0;
    const bool active = state.hovering || state.pressed;
    switch (kind) {
    case Kind::primary:
        result.weight = QFont::DemiBold;
        result.textColor = QStringLiteral("PrimaryInk");
        result.fill = active ? QStringLiteral("PrimaryHover") : QStringLiteral("PrimaryFill");
        break;
    case Kind::quiet:
        result.weight = QFont::Medium;
        result.textColor = QStringLiteral("Ink");
        result.fill = active ? QStringLiteral("Surface3") : QStringLiteral("GroupedCard");
        if (state.increasedContrast) {
            result.border = QStringLiteral("BorderStrong");
            result.borderWidth = 1;
        }
        break;
    case Kind::danger:
        result.weight = QFont::Medium;
        result.textColor = QStringLiteral("white");
        result.fill = QStringLiteral("Warn");
        break;
    }
    return result;
}

} // namespace OrbrinButtonStyle

OrbrinButton::OrbrinButton(const QString& text, Kind kind, QWidget* parent)
    : QAbstractButton(parent)
    , m_kind(kind)
    , m_pressAnimation(new QVariantAnimation(this))
{
    // The pressed change eases like a spring of 0.5 s response and 0.85
    // damping; with reduce motion it is immediate.
    m_pressAnimation->setDuration(350);
    m_pressAnimation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_pressAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_press = value.toDouble();
        update();
    });
    auto pressChanged = [this](bool pressed) {
        // Stopped before either branch, so that a running animation cannot overwrite the value set
        // at once under reduce motion.
        m_pressAnimation->stop();
        const double target = pressed ? 1.0 : 0.0;
        if (DesignTheme::shared().reduceMotion()) {
            m_press = target;
            update();
            return;
        }
        // Starts from the current progress to avoid a jump when the direction changes midway: a
        // release at 0.4 runs from 0.4 back to 0.
        m_pressAnimation->setStartValue(m_press);
        m_pressAnimation->setEndValue(target);
        m_pressAnimation->start();
    };
    connect(this, &QAbstractButton::pressed, this, [pressChanged] { pressChanged(true); });
    connect(this, &QAbstractButton::released, this, [pressChanged] { pressChanged(false); });
    setText(text);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::ArrowCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // QWidget::update is overloaded; qOverload<>() picks the one without arguments.
    connect(&DesignTheme::shared(), &DesignTheme::changed, this, qOverload<>(&QWidget::update));
}

void OrbrinButton::setKind(Kind kind)
{
    m_kind = kind;
    update();
}

void OrbrinButton::setIconOnly(bool iconOnly)
{
    m_iconOnly = iconOnly;
    // Makes the parent layout ask for sizeHint again; update alone would redraw at the old size.
    updateGeometry();
    update();
}

void OrbrinButton::setControlSize(ControlSize size)
{
    m_size = size;
    updateGeometry();
    update();
}

void OrbrinButton::setOrbrinIcon(std::optional<OrbrinIcon::Name> icon)
{
    m_icon = icon;
    updateGeometry();
    update();
}

OrbrinButtonStyle::Look OrbrinButton::currentLook() const
{
    const auto& theme = DesignTheme::shared();
    // The values are matched to the fields of State by position. Reordering those fields would
    // silently swap the flags, since all of them are bool.
    return OrbrinButtonStyle::look(m_kind, m_size, m_iconOnly,
        {m_hovering, isDown(), isEnabled(), theme.increasedContrast(), theme.reduceMotion()});
}

// A regular button with an icon and text 40 wide needs 16 + 40 + 6 = 62, plus 2 * 16 of padding,
// so 94. The side length is the lower limit for both dimensions, and a font taller than it raises
// the height.
QSize OrbrinButton::sizeHint() const
{
    const auto lk = currentLook();
    const QFontMetricsF metrics(Font::scaledWeight(lk.textStyle, lk.weight));
    double content = 0;
    if (m_icon)
        content += labelIconSize;
    if (!m_iconOnly && !text().isEmpty())
        content += metrics.horizontalAdvance(text()) + (m_icon ? labelIconSpacing : 0);
    const double width = std::max(lk.side, content + 2 * lk.horizontalPadding);
    const double height = std::max(lk.side, metrics.height());
    return {qCeil(width), qCeil(height)};
}

// Lets a layout squeeze the button down to its side length; paintEvent then shortens the text.
QSize OrbrinButton::minimumSizeHint() const
{
    const auto lk = currentLook();
    return {qCeil(lk.side), qCeil(lk.side)};
}

void OrbrinButton::paintEvent(QPaintEvent*)
{
    const auto lk = currentLook();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(lk.opacity);
    const QRectF bounds(rect());
    // Scale and fill follow the pressed change as it eases in and out.
    const bool reduceMotion = DesignTheme::shared().reduceMotion();
    // Full progress gives 0.97, the same value as Look::scale, and half progress gives 0.985.
    const double scale = reduceMotion ? 1.0 : 1.0 - 0.03 * m_press;
    // The painter scales about its origin, so the centre is moved there and back. Otherwise the
    // button would shrink towards its top left corner.
    painter.translate(bounds.center());
    painter.scale(scale, scale);
    painter.translate(-bounds.center());

    const double radius = bounds.height() / 2;
    painter.setPen(Qt::NoPen);
    QColor fill = colorOf(lk.fill);
    // lk.fill flips at once with isDown(), so without hover the fill is blended from the animated
    // progress instead. At m_press 0.25 each channel has gone a quarter of the way from the rest
    // colour to the pressed one. While hovered, the active fill already applies and a press
    // changes only the scale.
    if (!m_hovering) {
        const auto rest = OrbrinButtonStyle::look(m_kind, m_size, m_iconOnly, {});
        const auto active = OrbrinButtonStyle::look(m_kind, m_size, m_iconOnly, {.pressed = true});
        const QColor from = colorOf(rest.fill);
        const QColor to = colorOf(active.fill);
        const auto t = static_cast<float>(m_press);
        fill = QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * t, from.greenF() + (to.greenF() - from.greenF()) * t,
            from.blueF() + (to.blueF() - from.blueF()) * t);
    }
    painter.setBrush(fill);
    painter.drawRoundedRect(bounds, radius, radius);
    if (!lk.border.isEmpty()) {
        // A pen is centred on its path, so moving the path in by half the width keeps the whole
        // stroke inside the button.
        const double inset = lk.borderWidth / 2;
        const QRectF edge = bounds.adjusted(inset, inset, -inset, -inset);
        painter.setPen(QPen(colorOf(lk.border), lk.borderWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(edge, edge.height() / 2, edge.height() / 2);
    }

    const QColor ink = colorOf(lk.textColor);
    const QFont font = Font::scaledWeight(lk.textStyle, lk.weight);
    const QFontMetricsF metrics(font);
    const QRectF content = bounds.adjusted(lk.horizontalPadding, 0, -lk.horizontalPadding, 0);
    const bool showText = !m_iconOnly && !text().isEmpty();
    double textWidth = showText ? metrics.horizontalAdvance(text()) : 0;
    const double iconPart = m_icon ? labelIconSize + (showText ? labelIconSpacing : 0) : 0;
    // When space is short only the text gives way: 60 of content width less 22 for icon and gap
    // leaves 38. The inner max prevents a negative width when not even the icon fits.
    textWidth = std::min(textWidth, std::max(0.0, content.width() - iconPart));
    double x = content.center().x() - (iconPart + textWidth) / 2;
    if (m_icon) {
        OrbrinIcon::paint(painter, QRectF(x, content.center().y() - labelIconSize / 2, labelIconSize, labelIconSize),
            *m_icon, false, OrbrinIcon::metrics(labelIconSize, textSizeFactor()).glyphFontPoints, ink);
        x += iconPart;
    }
    if (showText) {
        painter.setFont(font);
        painter.setPen(ink);
        // The extra 0.5 keeps rounding from shortening text that just fits.
        const QString elided = metrics.elidedText(text(), Qt::ElideRight, textWidth + 0.5);
        painter.drawText(QRectF(x, content.top(), textWidth + 1, content.height()), Qt::AlignLeft | Qt::AlignVCenter, elided);
    }
}

void OrbrinButton::enterEvent(QEnterEvent* event)
{
    m_hovering = true;
    update();
    QAbstractButton::enterEvent(event);
}

void OrbrinButton::leaveEvent(QEvent* event)
{
    m_hovering = false;
    update();
    QAbstractButton::leaveEvent(event);
}

// QAbstractButton asks this before it accepts a press, so the corners outside the capsule do not
// react. The outline tested is the unscaled one, so the clickable area does not shrink along with
// a pressed button.
bool OrbrinButton::hitButton(const QPoint& pos) const
{
    QPainterPath capsule;
    const QRectF bounds(rect());
    capsule.addRoundedRect(bounds, bounds.height() / 2, bounds.height() / 2);
    return capsule.contains(pos);
}

IconButton::IconButton(OrbrinIcon::Name icon, const QString& title, double iconSize, QWidget* parent)
    : QAbstractButton(parent)
    , m_icon(icon)
    , m_iconSize(iconSize)
{
    // The button draws no text, so the title reaches the user only through the accessible name and
    // the tooltip.
    setAccessibleName(title);
    setToolTip(title);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(&DesignTheme::shared(), &DesignTheme::changed, this, qOverload<>(&QWidget::update));
}

void IconButton::setControlSize(ControlSize size)
{
    m_size = size;
    updateGeometry();
    update();
}

QString IconButton::currentFill() const
{
    return m_hovering || isDown() ? QStringLiteral("FillHover") : QString();
}

QSize IconButton::sizeHint() const
{
    // An icon larger than the standard side enlarges the button: at regular size, an icon of 48
    // gives 48 instead of 36.
    const int side = qCeil(std::max(buttonSide(m_size), m_iconSize));
    return {side, side};
}

void IconButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(currentOpacity());
    const QRectF bounds(rect());
    // The shorter side sets the diameter, so the shape stays a centred circle in a rectangle that
    // is not square. hitButton uses the same circle.
    const double side = std::min(bounds.width(), bounds.height());
    const QRectF circle(bounds.center().x() - side / 2, bounds.center().y() - side / 2, side, side);
    if (const QString fill = currentFill(); !fill.isEmpty()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Colors::named(fill));
        painter.drawEllipse(circle);
    }
    const auto m = OrbrinIcon::metrics(m_iconSize, textSizeFactor());
    const QRectF frame(bounds.center().x() - m.frame / 2, bounds.center().y() - m.frame / 2, m.frame, m.frame);
    OrbrinIcon::paint(painter, frame, m_icon, false, m.glyphFontPoints, Colors::named(u"InkMuted"));
}

void IconButton::enterEvent(QEnterEvent* event)
{
    m_hovering = true;
    update();
    QAbstractButton::enterEvent(event);
}

void IconButton::leaveEvent(QEvent* event)
{
    m_hovering = false;
    update();
    QAbstractButton::leaveEvent(event);
}

// Compares squared distances, which needs no square root. In a 36 by 36 button r is 18; the corner
// at (0, 0) gives 324 + 324 = 648, more than 324, and so misses.
bool IconButton::hitButton(const QPoint& pos) const
{
    const QRectF bounds(rect());
    const double r = std::min(bounds.width(), bounds.height()) / 2;
    const QPointF d = QPointF(pos) - bounds.center();
    return d.x() * d.x() + d.y() * d.y() <= r * r;
}
