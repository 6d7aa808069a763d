/*
 * Builds a picker with a row of colour swatches above a grid of icon cells, and paints both kinds
 * of button by hand. The picker's two texts, the colour and the icon name, decide what is shown;
 * the buttons hold only derived state that `refresh` pushes into them. A click first stores the
 * new text, which refreshes every button, and then emits the matching signal. Setting a value from
 * outside takes the same path without the signal, so an owner can write a value back without
 * causing an echo.
 */
#include "OrbrinMac/Spaces/SpaceLookPicker.h"

#include "OrbrinCore/Localisation/L10n/SpaceModules.h"
#include "OrbrinMac/Design/Colors.h"
#include "OrbrinMac/Design/DesignTheme.h"
#include "OrbrinMac/Design/OrbrinIcon.h"
#include "OrbrinMac/Design/Spaces.h"
#include "OrbrinMac/Design/TypeScale.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

// The frame is 4 points larger than the circle, which leaves a margin of 2 points on each side.
constexpr int swatchFrame = 28;
constexpr double swatchCircle = 24;
constexpr int cellSide = 32;
constexpr int gridColumns = 12;

} // namespace

SpaceLookSwatch::SpaceLookSwatch(LabelColor color, QWidget* parent) : QAbstractButton(parent), m_color(color)
{
    // A checkable button flips its own checked state on a click, before `clicked` is emitted. The
    // picker's refresh then sets it again from the stored colour, so clicking the chosen swatch
    // leaves it checked.
    setCheckable(true);
    setFixedSize(swatchFrame, swatchFrame);
    setCursor(Qt::PointingHandCursor);
    const QString name = SpaceLookPicker::colorName(color);
    setAccessibleName(name);
    setToolTip(name);
    // Colours are looked up by name during painting, so a repaint is enough to follow a theme
    // change.
    connect(&DesignTheme::shared(), &DesignTheme::changed, this, qOverload<>(&QWidget::update));
}

void SpaceLookSwatch::setChosen(bool chosen)
{
    m_chosen = chosen;
    setChecked(chosen);
    update();
}

QSize SpaceLookSwatch::sizeHint() const
{
    return {swatchFrame, swatchFrame};
}

// Limits mouse hits to the circle. With the centre at (14, 14) and a radius of 12, the point (2,
// 14) gives 144 <= 144 and hits, while the corner (0, 0) gives 392 and misses.
bool SpaceLookSwatch::hitButton(const QPoint& pos) const
{
    const QPointF centre(width() / 2.0, height() / 2.0);
    const QPointF d = QPointF(pos) - centre;
    return d.x() * d.x() + d.y() * d.y() <= (swatchCircle / 2) * (swatchCircle / 2);
}

void SpaceLookSwatch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF circle((width() - swatchCircle) / 2, (height() - swatchCircle) / 2, swatchCircle, swatchCircle);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Colors::named(Colors::labelColorName(m_color)));
    painter.drawEllipse(circle);
    if (m_chosen) {
        // The ring lies inside the circle's edge.
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Colors::named(u"Ink"), 2));
        // A pen 2 wide straddles its path by 1 on each side, so the inset of 1 makes the ring
        // cover radius 11 ± 1 and end exactly at the circle's edge.
        painter.drawEllipse(circle.adjusted(1, 1, -1, -1));
    }
}

SpaceLookIconCell::SpaceLookIconCell(QString name, QWidget* parent) : QAbstractButton(parent), m_name(std::move(name))
{
    setCheckable(true);
    setFixedSize(cellSide, cellSide);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(m_name);
    connect(&DesignTheme::shared(), &DesignTheme::changed, this, qOverload<>(&QWidget::update));
}

// Takes the state and the glyph colour together, because both follow from the same refresh. The
// colour is kept as a name and resolved in `paintEvent`, so it stays right across themes.
void SpaceLookIconCell::setLook(bool chosen, QString foregroundName)
{
    m_chosen = chosen;
    m_foreground = std::move(foregroundName);
    setChecked(chosen);
    update();
}

QSize SpaceLookIconCell::sizeHint() const
{
    return {cellSide, cellSide};
}

void SpaceLookIconCell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(0, 0, width(), height());
    if (m_chosen) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Colors::named(u"FillCurrent"));
        painter.drawRoundedRect(bounds, 8, 8);
    }
    // The glyph's frame depends on the text size factor while the cell stays fixed, so the frame
    // is centred from the measured size.
    const auto metrics = OrbrinIcon::metrics(16, textSizeFactor());
    const QRectF frame((width() - metrics.frame) / 2, (height() - metrics.frame) / 2, metrics.frame, metrics.frame);
    OrbrinIcon::paint(painter, frame, SpaceTile::iconName(m_name), true, metrics.glyphFontPoints,
                      Colors::named(m_foreground));
}

const QList<LabelColor>& SpaceLookPicker::colors()
{
    static const QList<LabelColor> list {LabelColor::blue,   LabelColor::teal, LabelColor::green,
                                         LabelColor::yellow, LabelColor::orange, LabelColor::red,
                                         LabelColor::pink,   LabelColor::violet, LabelColor::gray};
    return list;
}

// The order here is the order in the grid: 36 names fill three rows of 12. The names are also the
// values compared with the picker's icon, so renaming one leaves a space that holds the old name
// with no chosen cell.
const QStringList& SpaceLookPicker::icons()
{
    static const QStringList list {
        QStringLiteral("folder"),  QStringLiteral("briefcase"), QStringLiteral("building"),
        QStringLiteral("rocket"),  QStringLiteral("star"),      QStringLiteral("heart"),
        QStringLiteral("megaphone"), QStringLiteral("camera"),  QStringLiteral("palette"),
        QStringLiteral("shopping"), QStringLiteral("store"),    QStringLiteral("leaf"),
        QStringLiteral("sprout"),  QStringLiteral("coffee"),    QStringLiteral("zap"),
        QStringLiteral("flag"),    QStringLiteral("home"),      QStringLiteral("sparkles"),
        QStringLiteral("lightbulb"), QStringLiteral("gift"),    QStringLiteral("music"),
        QStringLiteral("plane"),   QStringLiteral("smile"),     QStringLiteral("brush"),
        QStringLiteral("library"), QStringLiteral("box"),       QStringLiteral("gem"),
        QStringLiteral("flame"),   QStringLiteral("handshake"), QStringLiteral("compass"),
        QStringLiteral("target"),  QStringLiteral("trophy"),    QStringLiteral("globe"),
        QStringLiteral("code"),    QStringLiteral("users"),     QStringLiteral("film"),
    };
    return list;
}

QString SpaceLookPicker::colorName(LabelColor color)
{
    namespace C = L10n::SpaceModules::Settings::Colors;
    switch (color) {
    case LabelColor::red: return C::red();
    case LabelColor::orange: return C::orange();
    case LabelColor::yellow: return C::yellow();
    case LabelColor::green: return C::green();
    case LabelColor::teal: return C::teal();
    case LabelColor::blue: return C::blue();
    case LabelColor::violet: return C::violet();
    case LabelColor::pink: return C::pink();
    case LabelColor::gray: return C::gray();
    }
    // Reached only for a value outside the listed ones; gray is also the fallback in
    // `iconForeground`.
    return C::gray();
}

QString SpaceLookPicker::iconForeground(const QString& color, const QString& icon, const QString& name)
{
    if (icon != name)
        return QStringLiteral("InkMuted");
    // A text that yields no label colour paints the chosen glyph gray instead of failing.
    return Colors::labelColorName(EnumText::from<LabelColor>(color).value_or(LabelColor::gray));
}

SpaceLookPicker::SpaceLookPicker(QString color, QString icon, QWidget* parent)
    : QWidget(parent), m_color(std::move(color)), m_icon(std::move(icon))
{
    setObjectName(QStringLiteral("spaces.lookPicker"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto* swatchRow = new QHBoxLayout();
    swatchRow->setSpacing(8);
    for (LabelColor c : colors()) {
        auto* swatch = new SpaceLookSwatch(c, this);
        // The loop's colour is captured by value, since the handler runs long after the loop ends.
        // The colour is stored before the signal, so a listener that reads `color()` already sees
        // the new pick.
        connect(swatch, &QAbstractButton::clicked, this, [this, c] {
            const QString raw = EnumText::raw(c);
            setColor(raw);
            emit colorPicked(raw);
        });
        swatchRow->addWidget(swatch);
        m_swatches.append(swatch);
    }
    // The stretch takes the spare width, keeping the swatches together at the leading edge.
    swatchRow->addStretch(1);
    column->addLayout(swatchRow);

    auto* grid = new QGridLayout();
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(4);
    for (qsizetype i = 0; i < icons().size(); ++i) {
        const QString name = icons().at(i);
        auto* cell = new SpaceLookIconCell(name, this);
        connect(cell, &QAbstractButton::clicked, this, [this, name] {
            setIcon(name);
            emit iconPicked(name);
        });
        const int index = static_cast<int>(i);
        // Counted from zero, index 25 ("box") lands in row 25 / 12 = 2, column 25 % 12 = 1.
        grid->addWidget(cell, index / gridColumns, index % gridColumns);
        m_cells.append(cell);
    }
    auto* gridRow = new QHBoxLayout();
    gridRow->addStretch(1);
    gridRow->addLayout(grid);
    gridRow->addStretch(1);
    column->addLayout(gridRow);
    // The buttons start out unchosen, so the initial colour and icon must be pushed once, after
    // both lists are filled.
    refresh();
}

void SpaceLookPicker::setColor(const QString& color)
{
    m_color = color;
    refresh();
}

void SpaceLookPicker::setIcon(const QString& icon)
{
    m_icon = icon;
    refresh();
}

// Updates all buttons, whichever text changed, because the chosen cell's glyph takes the picker's
// colour: a new colour must reach the icon grid too. A text that matches no button simply leaves
// that group without a choice.
void SpaceLookPicker::refresh()
{
    for (SpaceLookSwatch* swatch : m_swatches)
        swatch->setChosen(EnumText::raw(swatch->color()) == m_color);
    for (SpaceLookIconCell* cell : m_cells)
        cell->setLook(cell->name() == m_icon, iconForeground(m_color, m_icon, cell->name()));
}
