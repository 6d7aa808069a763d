/*
 * Measures, paints and lays out the capsule-shaped controls. A size picks one set of measures, and
 * the kind of content at each end picks the padding; layouts, size hints and painting all take
 * their numbers from these functions, so they agree. GlassControl is a container that hosts child
 * widgets in a row, while GlassButton draws its icon and text itself and changes its surface with
 * hover and press. Colours are kept as names and looked up when used, which is why a theme change
 * needs little more than a repaint.
 */
#include "OrbrinMac/Design/Glass.h"

#include "OrbrinCore/Localisation/L10n/App.h"

#include "OrbrinMac/Design/Colors.h"
#include "OrbrinMac/Design/DesignTheme.h"

#include <QEnterEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

// The regular set stands after the switch, so it also serves any value outside the named sizes.
GlassMeasures glassMeasures(GlassControlSize size)
{
    switch (size) {
    case GlassControlSize::small: return {28, 20, 14, 10, TextStyle::subheadline};
    case GlassControlSize::large: return {36, 28, 18, 14, TextStyle::body};
    case GlassControlSize::regular: break;
    }
    return {32, 24, 16, 12, TextStyle::body};
}

QFont glassControlFont(GlassControlSize size)
{
    return Font::scaled(glassMeasures(size).textStyle);
}

// A size given explicitly wins; otherwise the five environment sizes fold into three, with mini
// joining small and extra large joining large.
GlassControlSize resolveGlassSize(std::optional<GlassControlSize> size, ControlSize environment)
{
    if (size)
        return *size;
    switch (environment) {
    case ControlSize::mini:
    case ControlSize::small: return GlassControlSize::small;
    case ControlSize::large:
    case ControlSize::extraLarge: return GlassControlSize::large;
    case ControlSize::regular: break;
    }
    return GlassControlSize::regular;
}

namespace {

// For round content the padding equals the gap above and below it, so the content sits concentric
// with the capsule's end: a glyph of 16 in a height of 32 gets 8. Text gets more room, because its
// corners would run into the curve. Content wider than the height is held at 0 instead of going
// negative.
double endPadding(GlassControlEnd end, GlassControlSize size, bool segment)
{
    const GlassMeasures m = glassMeasures(size);
    const double height = segment ? m.segment : m.height;
    // The numeric value of the size is used in the text padding, which grows by 2 per step;
    // reordering the enumerators would change these paddings.
    const int index = static_cast<int>(size);
    switch (end.kind) {
    case GlassControlEnd::Kind::centred: return std::max(0.0, (height - end.width) / 2);
    case GlassControlEnd::Kind::text: return segment ? 8.0 + 2 * index : 12.0 + 2 * index;
    case GlassControlEnd::Kind::icon: return (height - m.glyph) / 2;
    case GlassControlEnd::Kind::indicator: return (height - m.indicator) / 2;
    case GlassControlEnd::Kind::control: return 4;
    }
    return 0;
}

QColor colorOf(const QString& name)
{
    return Colors::named(name);
}

} // namespace

double glassControlPadding(GlassControlEnd end, GlassControlSize size)
{
    return endPadding(end, size, false);
}

double glassSegmentPadding(GlassControlEnd end, GlassControlSize size)
{
    return endPadding(end, size, true);
}

// With increased contrast the edge is doubled and takes the stronger colour. The lower bound of
// 0.5 gives even a surface without an edge a visible one: 0 becomes 1, as does 0.5.
GlassSurfaceLook glassSurfaceLook(bool strong, double edge, bool increasedContrast)
{
    const QString fill = strong ? QStringLiteral("Card") : QStringLiteral("GroupedCard");
    if (increasedContrast)
        return {fill, QStringLiteral("BorderStrong"), std::max(0.5, edge) * 2};
    return {fill, QStringLiteral("Border"), edge};
}

// Fills first and strokes second, so the edge lies on top of the fill. The painter's state is
// saved and restored, so the caller's pen, brush and hints survive.
void paintGlassSurface(QPainter& painter, const QRectF& rect, double radius, bool strong, double edge)
{
    const auto look = glassSurfaceLook(strong, edge, DesignTheme::shared().increasedContrast());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colorOf(look.fill));
    painter.drawRoundedRect(rect, radius, radius);
    if (look.edgeWidth > 0) {
        // A stroke is centred on its path, so moving the path in by half the width keeps the edge
        // inside the rectangle. The radius shrinks by the same amount to stay parallel to the
        // outline: width 1 and radius 16 give a path with radius 15.5.
        const double inset = look.edgeWidth / 2;
        painter.setPen(QPen(colorOf(look.edge), look.edgeWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(rect.adjusted(inset, inset, -inset, -inset), std::max(0.0, radius - inset),
            std::max(0.0, radius - inset));
    }
    painter.restore();
}

// Half the height as radius makes the ends full half circles. The toolbar kind and a fill without
// a colour name paint nothing, leaving whatever lies behind visible.
void paintGlassControlSurface(QPainter& painter, const QRectF& rect, const GlassControlSurface& surface)
{
    const double radius = rect.height() / 2;
    switch (surface.kind) {
    case GlassControlSurface::Kind::toolbar: return;
    case GlassControlSurface::Kind::glass: paintGlassSurface(painter, rect, radius, true, 0.5); return;
    case GlassControlSurface::Kind::fill:
        if (surface.fillColor.isEmpty())
            return;
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colorOf(surface.fillColor));
        painter.drawRoundedRect(rect, radius, radius);
        painter.restore();
        return;
    }
}

GlassControl::GlassControl(GlassControlSize size, GlassControlEnd leading, GlassControlEnd trailing,
    GlassControlSurface surface, QWidget* parent)
    : QWidget(parent)
    , m_size(size)
    , m_leading(leading)
    , m_trailing(trailing)
    , m_surface(std::move(surface))
    , m_row(new QHBoxLayout(this))
{
    m_row->setSpacing(6);
    setFont(glassControlFont(size));
    // Needs the size, both ends, the surface and the row, which the initialiser list has set by
    // now.
    applyEnds();
    connect(&DesignTheme::shared(), &DesignTheme::changed, this, qOverload<>(&QWidget::update));
}

// The ends affect only the margins, and the layout rearranges itself when those change, so no
// repaint is requested here.
void GlassControl::setEnds(GlassControlEnd leading, GlassControlEnd trailing)
{
    m_leading = leading;
    m_trailing = trailing;
    applyEnds();
}

void GlassControl::setSurface(GlassControlSurface surface)
{
    m_surface = std::move(surface);
    applyEnds();
    update();
}

// Turns the stored ends, size and surface into margins and a minimum height, so it has to run
// again after any of them changes. A toolbar control gives up the minimum and shrinks to its
// content; the others keep at least the height of their size.
void GlassControl::applyEnds()
{
    m_row->setContentsMargins(qRound(glassControlPadding(m_leading, m_size)), 0,
        qRound(glassControlPadding(m_trailing, m_size)), 0);
    if (m_surface.kind == GlassControlSurface::Kind::toolbar)
        setMinimumHeight(0);
    else
        setMinimumHeight(qRound(glassMeasures(m_size).height));
}

void GlassControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintGlassControlSurface(painter, QRectF(rect()), m_surface);
}

GlassButton::GlassButton(const QString& text, Mode mode, GlassControlSize size, GlassControlEnd leading,
    GlassControlEnd trailing, QWidget* parent)
    : QAbstractButton(parent)
    , m_mode(mode)
    , m_size(size)
    , m_leading(leading)
    , m_trailing(trailing)
{
    setText(text);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Colour names are resolved during painting, so a repaint is enough to pick up a new theme.
    connect(&DesignTheme::shared(), &DesignTheme::changed, this, qOverload<>(&QWidget::update));
}

// An empty icon removes the symbol, and an empty iconSize falls back to the glyph measure of the
// button's size. The icon counts in sizeHint, so the layout is told as well as the painting.
void GlassButton::setOrbrinIcon(std::optional<OrbrinIcon::Name> icon, bool filled, std::optional<double> iconSize)
{
    m_icon = icon;
    m_iconFilled = filled;
    m_iconSize = iconSize;
    updateGeometry();
    update();
}

void GlassButton::setSurface(GlassControlSurface surface)
{
    m_surface = std::move(surface);
    update();
}

void GlassButton::setSegmentFill(const QString& fill)
{
    m_segmentFill = fill;
    update();
}

void GlassButton::setHover(const QString& hover)
{
    m_hover = hover;
    update();
}

void GlassButton::setIconOnly(bool iconOnly)
{
    m_iconOnly = iconOnly;
    updateGeometry();
}

void GlassButton::setTextColorName(const QString& name)
{
    m_textColor = name;
    update();
}

void GlassButton::setBold(bool bold)
{
    m_bold = bold;
    updateGeometry();
    update();
}

// The hover fill, when one is set, replaces the resting surface while the pointer is over the
// button or the button is pressed. At rest a segment shows its own fill and ignores m_surface; a
// free-standing button shows m_surface.
GlassControlSurface GlassButton::currentSurface() const
{
    const bool active = m_hovering || isDown();
    if (m_mode == Mode::segment) {
        if (active && !m_hover.isEmpty())
            return GlassControlSurface::fill(m_hover);
        return GlassControlSurface::fill(m_segmentFill);
    }
    if (active && !m_hover.isEmpty())
        return GlassControlSurface::fill(m_hover);
    return m_surface;
}

// Disabled is tested first and so outranks pressed. The value applies to the whole drawing,
// surface included.
double GlassButton::currentOpacity() const
{
    if (!isEnabled())
        return 0.45;
    return isDown() ? 0.8 : 1.0;
}

namespace {

// Used by both sizeHint and paintEvent; if the two measured with different fonts, bold text would
// be cut off in a button of its preferred width.
QFont buttonFont(GlassControlSize size, bool bold)
{
    QFont font = glassControlFont(size);
    if (bold)
        font.setWeight(QFont::DemiBold);
    return font;
}

} // namespace

// Adds up padding, icon, a gap of 6 and text: paddings of 12, an icon of 16 and a text 40 wide
// give 12 + 16 + 6 + 40 + 12 = 86. The gap counts only when both icon and text are shown.
QSize GlassButton::sizeHint() const
{
    const GlassMeasures m = glassMeasures(m_size);
    const bool segment = m_mode == Mode::segment;
    const double lead = segment ? glassSegmentPadding(m_leading, m_size) : glassControlPadding(m_leading, m_size);
    const double trail = segment ? glassSegmentPadding(m_trailing, m_size) : glassControlPadding(m_trailing, m_size);
    const QFontMetricsF metrics(buttonFont(m_size, m_bold));
    double content = 0;
    if (m_icon)
        content += m_iconSize.value_or(m.glyph);
    if (!m_iconOnly && !text().isEmpty())
        content += metrics.horizontalAdvance(text()) + (m_icon ? 6 : 0);
    // A segment is at least as wide as it is high, so one with a narrow icon does not become a
    // thin sliver.
    const double minimum = segment ? m.segment : 0;
    const double height = segment ? m.segment
                                  : (m_surface.kind == GlassControlSurface::Kind::toolbar ? metrics.height() : m.height);
    // Rounded up so that fractions of text are not lost, and at least as high as the font, which
    // matters once text is scaled up.
    return {qCeil(std::max(minimum, lead + content + trail)), qCeil(std::max(height, metrics.height()))};
}

// Paints the surface over the full bounds, then centres icon and text as one group between the
// paddings. The padding, font and gap match those in sizeHint and must be changed together with
// it.
void GlassButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(currentOpacity());
    const QRectF bounds(rect());
    paintGlassControlSurface(painter, bounds, currentSurface());

    const GlassMeasures m = glassMeasures(m_size);
    const bool segment = m_mode == Mode::segment;
    const double lead = segment ? glassSegmentPadding(m_leading, m_size) : glassControlPadding(m_leading, m_size);
    const double trail = segment ? glassSegmentPadding(m_trailing, m_size) : glassControlPadding(m_trailing, m_size);
    const QRectF content = bounds.adjusted(lead, 0, -trail, 0);
    const QColor ink = Colors::named(m_textColor);
    const QFont font = buttonFont(m_size, m_bold);
    const QFontMetricsF metrics(font);
    const bool showText = !m_iconOnly && !text().isEmpty();
    const double iconSide = m_icon ? m_iconSize.value_or(m.glyph) : 0;
    // In a button narrower than its hint the text gives way and the icon keeps its size.
    const double textWidth = showText ? std::min(metrics.horizontalAdvance(text()), content.width() - iconSide) : 0;
    const double total = iconSide + (showText && m_icon ? 6 : 0) + textWidth;
    // Left edge of the centred group: with the content centre at 60 and a group 62 wide, drawing
    // starts at 29.
    double x = content.center().x() - total / 2;
    if (m_icon) {
        const auto im = OrbrinIcon::metrics(iconSide, textSizeFactor());
        OrbrinIcon::paint(painter, QRectF(x, content.center().y() - im.frame / 2, im.frame, im.frame), *m_icon,
            m_iconFilled, im.glyphFontPoints, ink);
        x += iconSide + (showText ? 6 : 0);
    }
    if (showText) {
        painter.setFont(font);
        painter.setPen(ink);
        // The extra 1 and 0.5 absorb rounding in fractional text widths, so a text that just fits
        // is not shortened with an ellipsis.
        painter.drawText(QRectF(x, content.top(), textWidth + 1, content.height()), Qt::AlignLeft | Qt::AlignVCenter,
            metrics.elidedText(text(), Qt::ElideRight, textWidth + 0.5));
    }
}

void GlassButton::enterEvent(QEnterEvent* event)
{
    // Read by currentSurface, so it must be set before the repaint is carried out.
    m_hovering = true;
    update();
    QAbstractButton::enterEvent(event);
}

void GlassButton::leaveEvent(QEvent* event)
{
    m_hovering = false;
    update();
    QAbstractButton::leaveEvent(event);
}

namespace {

// Centres the symbol in the widget and dims it when disabled by the same 0.45 that GlassButton
// uses.
void paintSmallSymbol(QWidget* widget, OrbrinIcon::Name icon, bool filled, GlassControlSize size)
{
    QPainter painter(widget);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!widget->isEnabled())
        painter.setOpacity(0.45);
    const auto im = OrbrinIcon::metrics(glassMeasures(size).indicator, textSizeFactor());
    const QRectF bounds(widget->rect());
    OrbrinIcon::paint(painter, QRectF(bounds.center().x() - im.frame / 2, bounds.center().y() - im.frame / 2, im.frame, im.frame),
        icon, filled, im.glyphFontPoints, Colors::named(u"InkMuted"));
}

} // namespace

// The title is not drawn; it serves as tooltip and as the name for assistive technology, so it
// must still say what the button does.
GlassCloseButton::GlassCloseButton(const QString& title, GlassControlSize size, QWidget* parent)
    : QAbstractButton(parent)
    , m_size(size)
{
    setText(title);
    setToolTip(title);
    setAccessibleName(title);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize GlassCloseButton::sizeHint() const
{
    // Rounded up, so that a fractional measure does not clip the symbol.
    const int side = qCeil(glassMeasures(m_size).indicator);
    return {side, side};
}

void GlassCloseButton::paintEvent(QPaintEvent*)
{
    paintSmallSymbol(this, m_icon, m_filled, m_size);
}

QString GlassTexts::clearSearch() { return L10n::App::Mac::zrusitHledani(); }

GlassClearButton::GlassClearButton(GlassControlSize size, QWidget* parent)
    : QAbstractButton(parent)
    , m_size(size)
{
    setText(GlassTexts::clearSearch());
    setToolTip(GlassTexts::clearSearch());
    setAccessibleName(GlassTexts::clearSearch());
    // A click must not take the keyboard focus from the text field, so the user can go on typing
    // after clearing.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize GlassClearButton::sizeHint() const
{
    const int side = qCeil(glassMeasures(m_size).indicator);
    return {side, side};
}

void GlassClearButton::paintEvent(QPaintEvent*)
{
    paintSmallSymbol(this, OrbrinIcon::Name::xCircle, true, m_size);
}

GlassPopupLabel::GlassPopupLabel(OrbrinIcon::Name icon, const QString& text, GlassControlSize size, QWidget* parent)
    : GlassControl(size, GlassControlEnd::icon(), GlassControlEnd::indicator(), GlassControlSurface::glass(), parent)
    , m_text(new QLabel(text, this))
{
    const GlassMeasures m = glassMeasures(size);
    // Mouse events pass through the label and its children to the widget beneath, which is the one
    // that has to react to clicks.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* leading = new OrbrinIconView(icon, m.glyph, false, this);
    auto* chevron = new OrbrinIconView(OrbrinIcon::Name::chevronsUpDown, m.indicator, false, this);
    chevron->setColorName(QStringLiteral("InkMuted"));
    m_text->setFont(glassControlFont(size));
    row()->addWidget(leading);
    row()->addWidget(m_text);
    row()->addWidget(chevron);
    // A palette stores the resolved colour and not its name, so a repaint alone would keep the old
    // one; this runs once now and again at each theme change.
    auto colours = [this] {
        QPalette p = m_text->palette();
        p.setColor(QPalette::WindowText, Colors::named(u"Ink"));
        m_text->setPalette(p);
    };
    colours();
    connect(&DesignTheme::shared(), &DesignTheme::changed, this, colours);
}

void GlassPopupLabel::setText(const QString& text)
{
    m_text->setText(text);
}
