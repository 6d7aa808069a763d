/*
 * Draws a space's icon tile and its small colour square, and builds the popup that picks one space
 * or all of them. The popup keeps its choice in one optional id, where nullopt stands for all
 * spaces; the check marks, the button text and the change signal follow from it. A click on a menu
 * row goes through setSpaceId, which stores the id, renews the label and then emits. The menu rows
 * come from a callback that reads the current id whenever the menu opens, so they need no updating
 * in between.
 */
#include "OrbrinMac/Design/Spaces.h"

#include "OrbrinCore/Localisation/L10n/App.h"
#include "OrbrinCore/Localisation/L10n/Calendar.h"
#include "OrbrinCore/Localisation/L10n/Chat.h"
#include "OrbrinCore/Localisation/L10n/Nav.h"

#include "OrbrinMac/Design/DesignTheme.h"
#include "OrbrinMac/Design/TypeScale.h"
#include "OrbrinMac/Design/WebMenu.h"
#include "OrbrinMac/Design/WebMenuItems.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <array>
#include <cmath>

OrbrinIcon::Name SpaceTile::iconName(const std::optional<QString>& stored)
{
    using N = OrbrinIcon::Name;
    // The stored text on the left can differ from the icon's name: "building" gives building2,
    // "shopping" gives shoppingBag and "globe" gives globe2. The size 35 is written out, so it has
    // to change together with the entries. Matching is exact and case-sensitive.
    static const std::array<std::pair<const char*, N>, 35> table {{
        {"briefcase", N::briefcase}, {"building", N::building2}, {"rocket", N::rocket}, {"star", N::star},
        {"heart", N::heart}, {"megaphone", N::megaphone}, {"camera", N::camera}, {"palette", N::palette},
        {"shopping", N::shoppingBag}, {"store", N::store}, {"leaf", N::leaf}, {"sprout", N::sprout},
        {"coffee", N::coffee}, {"zap", N::zap}, {"flag", N::flag}, {"home", N::home}, {"sparkles", N::sparkles},
        {"lightbulb", N::lightbulb}, {"gift", N::gift}, {"music", N::music}, {"plane", N::plane}, {"smile", N::smile},
        {"brush", N::brush}, {"library", N::library}, {"box", N::box}, {"gem", N::gem}, {"flame", N::flame},
        {"handshake", N::handshake}, {"compass", N::compass}, {"target", N::target}, {"trophy", N::trophy},
        {"globe", N::globe2}, {"code", N::code}, {"users", N::users}, {"film", N::film},
    }};
    if (stored)
        for (const auto& [text, name] : table)
            if (*stored == QLatin1StringView(text))
                return name;
    return N::folder;
}

double SpaceTile::symbolSize(double size)
{
    // A side of 20 gives round(13.33) = 13, while a side of 24 takes the other branch and gives
    // 14.4, which stays unrounded.
    if (size <= 20)
        return std::round(size * 2.0 / 3.0);
    return 0.6 * size;
}

SpaceTile::SpaceTile(std::optional<LabelColor> color, std::optional<QString> icon, double size, double radius,
    QWidget* parent)
    : QWidget(parent)
    , m_color(color)
    , m_icon(std::move(icon))
    , m_size(size)
    , m_radius(radius)
{
    // A widget has whole-pixel sizes, so a fractional side is rounded up here; paintEvent still
    // draws with the exact side.
    setFixedSize(qCeil(size), qCeil(size));
    // Colours are looked up while painting, so a repaint is all that a theme change needs.
    connect(&DesignTheme::shared(), &DesignTheme::changed, this, qOverload<>(&QWidget::update));
}

QSize SpaceTile::sizeHint() const
{
    return {qCeil(m_size), qCeil(m_size)};
}

void SpaceTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor tint = Colors::named(Colors::labelColorName(m_color.value_or(LabelColor::gray)));
    QColor pale = tint;
    // The background is the symbol's own colour at 14 % opacity; the symbol itself gets the full
    // tint.
    pale.setAlphaF(0.14f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(pale);
    const QRectF bounds(0, 0, m_size, m_size);
    painter.drawRoundedRect(bounds, m_radius, m_radius);
    const double symbol = symbolSize(m_size);
    // Half of the leftover space goes on each side: a 24-point tile has a 14.4-point symbol, which
    // starts at 4.8.
    OrbrinIcon::paint(painter, QRectF((m_size - symbol) / 2, (m_size - symbol) / 2, symbol, symbol), iconName(m_icon), true,
        OrbrinIcon::metrics(symbol, textSizeFactor()).glyphFontPoints, tint);
}

QString SpaceSquare::colorName(const std::optional<QString>& color)
{
    // An absent colour and a text that names no label colour both end up as gray.
    const auto label = color ? EnumText::from<LabelColor>(*color) : std::nullopt;
    return Colors::labelColorName(label.value_or(LabelColor::gray));
}

SpaceSquare::SpaceSquare(std::optional<QString> color, QWidget* parent)
    : QWidget(parent)
    , m_color(std::move(color))
{
    setFixedSize(8, 8);
}

void SpaceSquare::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Colors::named(colorName(m_color)));
    painter.drawRoundedRect(QRectF(0, 0, 8, 8), 2, 2);
}

QString SpacesPopupTexts::allSpaces() { return L10n::Nav::allSpaces(); }
QString SpacesPopupTexts::space() { return L10n::Calendar::space(); }
QString SpacesPopupTexts::filterSpaces() { return L10n::Chat::filterSpaces(); }
QString SpacesPopupTexts::editSpaces() { return L10n::App::Mac::upravitProstory(); }

QString SpacesPopup::title(const QList<Space>& spaces, const std::optional<QString>& spaceId)
{
    // An id that is not in the list gets the same text as no id at all.
    if (spaceId)
        for (const auto& space : spaces)
            if (space.id == *spaceId)
                return space.name;
    return SpacesPopupTexts::allSpaces();
}

std::optional<QString> SpacesPopup::hint(int index, bool shortcuts)
{
    // The index counts from zero, so index 0 gives ⌘1 and index 8 gives ⌘9; from index 9 on there
    // is no single digit left.
    if (!shortcuts || index >= 9)
        return std::nullopt;
    return QStringLiteral("⌘") + QString::number(index + 1);
}

SpacesPopup::SpacesPopup(QList<Space> spaces, std::optional<QString> spaceId, bool shortcuts,
    std::function<void()> editSpaces, QWidget* parent)
    : QWidget(parent)
    , m_spaces(std::move(spaces))
    , m_spaceId(std::move(spaceId))
    , m_shortcuts(shortcuts)
    , m_editSpaces(std::move(editSpaces))
    , m_label(new QPushButton)
{
    m_label->setFlat(true);
    m_label->setToolTip(SpacesPopupTexts::space());
    m_label->setAccessibleName(SpacesPopupTexts::space());
    // Runs anew at each opening of the menu and captures the popup itself, so it sees the spaces
    // and the choice of that moment.
    auto content = [this](WebMenuColumn& column) {
        auto* layers = new OrbrinIconView(OrbrinIcon::Name::layers, 20, false);
        layers->setFixedSize(20, 20);
        column.add(new WebMenuButton(SpacesPopupTexts::allSpaces(),
            {.checked = !m_spaceId, .current = !m_spaceId, .leading = layers}, [this] { setSpaceId(std::nullopt); }));
        column.add(WebMenuItems::divider(&column));
        column.add(WebMenuItems::caption(SpacesPopupTexts::filterSpaces()));
        for (int i = 0; i < m_spaces.size(); ++i) {
            const auto& space = m_spaces[i];
            // An empty optional equals no id, so the row for all spaces and the row of a space are
            // not checked together.
            const bool chosen = m_spaceId == space.id;
            const auto color = space.color ? EnumText::from<LabelColor>(*space.color) : std::nullopt;
            auto* tile = new SpaceTile(color, space.icon, 24, 8);
            tile->setContentsMargins(-2, 0, -2, 0);
            // The click handler runs after this loop has ended, so it holds its own copy of the id
            // instead of a reference into the list.
            const QString id = space.id;
            column.add(new WebMenuButton(space.name, {.hint = hint(i, m_shortcuts), .checked = chosen, .current = chosen, .leading = tile},
                [this, id] { setSpaceId(id); }));
        }
        // Without a callback the divider goes too, so the menu does not end in a stray line.
        if (m_editSpaces) {
            column.add(WebMenuItems::divider(&column));
            column.add(WebMenuRow::plain(SpacesPopupTexts::editSpaces(), OrbrinIcon::Name::pencil, m_editSpaces));
        }
    };
    // The label was created without a parent; WebMenu makes itself the parent and thereby the
    // owner.
    m_menu = new WebMenu(m_label, content, WebMenuPlacement::Edge::trailing, std::nullopt, this);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_menu);
    refreshLabel();
}

void SpacesPopup::setSpaceId(std::optional<QString> spaceId)
{
    // Picking the current choice again emits nothing, which also stops a listener that sets the
    // same id back from looping.
    if (m_spaceId == spaceId)
        return;
    m_spaceId = std::move(spaceId);
    // The label is renewed before the signal, so listeners already find the new text.
    refreshLabel();
    emit spaceIdChanged(m_spaceId);
}

void SpacesPopup::refreshLabel()
{
    const QString text = title(m_spaces, m_spaceId);
    m_label->setText(text);
    m_label->setAccessibleDescription(text);
    m_label->setIcon(QIcon(OrbrinIcon::pixmap(OrbrinIcon::Name::layers, false, 16, Colors::named(u"Ink"), devicePixelRatioF())));
}
