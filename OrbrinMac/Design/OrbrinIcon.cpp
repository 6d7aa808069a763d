/*
 * Turns icon names into asset names, recoloured SVG text and painted glyphs, and offers them as a
 * pixmap, a widget or a labelled row. Name lookups go through one table indexed by the enum value.
 * Drawing runs from chosenAsset to svgData to paint; pixmap and OrbrinIconView both end in paint.
 * The SVG sources and the finished pixmaps are cached separately, so a new colour reuses the
 * loaded source.
 */
#include "OrbrinMac/Design/OrbrinIcon.h"

#include "OrbrinMac/Design/Colors.h"
#include "OrbrinMac/Design/TypeScale.h"

#include <QFile>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QPixmapCache>
#include <QRegularExpression>
#include <QSvgRenderer>

#include <array>

namespace {

// One table entry: the icon, its raw name as Latin-1 text, and whether a filled variant may be
// chosen for it.
struct IconRow {
    OrbrinIconName name;
    const char* raw;
    bool filled;
};

constexpr std::array<IconRow, orbrinIconCount> iconTable {{
#include "OrbrinMac/Design/OrbrinIconTable.inc"
}};

// Uses the enumerator's numeric value as the index, so the table rows must stand in the same order
// as the enumerators.
const IconRow& row(OrbrinIconName name)
{
    return iconTable[static_cast<std::size_t>(name)];
}

// The ratio of a glyph's drawn side to the font size that sizes it.
constexpr double glyphPerFontPoint = 1.08;

} // namespace

namespace OrbrinIcon {

QList<Name> allNames()
{
    QList<Name> names;
    names.reserve(orbrinIconCount);
    for (const auto& r : iconTable)
        names.append(r.name);
    return names;
}

std::optional<Name> nameFromRaw(QStringView raw)
{
    for (const auto& r : iconTable)
        if (raw == QLatin1StringView(r.raw))
            return r.name;
    return std::nullopt;
}

QString rawValue(Name name)
{
    return QString::fromLatin1(row(name).raw);
}

// Puts a hyphen before an upper-case letter that follows a lower-case letter or digit, and before
// a digit that follows a letter. A raw value of "barChart3" thus becomes "orbrin.bar-chart-3".
// Neighbouring capitals or digits stay together.
QString assetName(Name name)
{
    const QString raw = rawValue(name);
    QString words;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw[i];
        if (i > 0) {
            const QChar before = raw[i - 1];
            const bool upperAfterLowerOrDigit = c.isUpper() && (before.isLower() || before.isDigit());
            const bool digitAfterLetter = c.isDigit() && before.isLetter();
            if (upperAfterLowerOrDigit || digitAfterLetter)
                words += u'-';
        }
        words += c;
    }
    return QStringLiteral("orbrin.") + words.toLower();
}

bool hasFilled(Name name)
{
    return row(name).filled;
}

QString chosenAsset(Name name, bool filled)
{
    if (filled && hasFilled(name))
        return assetName(name) + QStringLiteral(".fill");
    return assetName(name);
}

// The text factor enlarges only the glyph, not the frame. With size 14, factor 1 and scale 1 the
// font size is about 12.96, which paint multiplies by 1.08 to get back to 14.
Metrics metrics(double size, double textFactor, double scale)
{
    return {scale * size / glyphPerFontPoint * textFactor, scale * size};
}

QByteArray svgData(const QString& asset, const QColor& color)
{
    // Holds the numbered source under the name without ".fill", so both variants share one entry.
    // A resource that fails to open is stored as empty data and is not tried again.
    static QHash<QString, QByteArray> sources;
    const bool filled = asset.endsWith(u".fill");
    const QString base = filled ? asset.chopped(5) : asset;
    auto it = sources.find(base);
    if (it == sources.end()) {
        // Skips the seven characters of "orbrin." to get the resource's file name.
        QFile file(QStringLiteral(":/icons/") + base.mid(7) + QStringLiteral(".svg"));
        QByteArray data;
        if (file.open(QIODevice::ReadOnly))
            data = file.readAll();
        // Number the drawing elements so that single ones can be drawn alone.
        static const QRegularExpression element(QStringLiteral("<(path|circle|rect|line|polyline|polygon|ellipse)\\b"));
        QString text = QString::fromUtf8(data);
        int index = 0;
        qsizetype from = 0;
        QRegularExpressionMatch match;
        while ((match = element.match(text, from)).hasMatch()) {
            const QString replacement = match.captured(0) + QStringLiteral(" id=\"e%1\"").arg(index++);
            text.replace(match.capturedStart(), match.capturedLength(), replacement);
            // Continues after the inserted id, so the same tag is not matched again. The ids run
            // e0, e1, e2 in document order, which paint relies on.
            from = match.capturedStart() + replacement.size();
        }
        it = sources.insert(base, text.toUtf8());
    }
    QByteArray data = *it;
    // Must come before the colour replacement below, which then colours the new fills along with
    // the strokes.
    if (filled)
        data.replace("fill=\"none\"", "fill=\"currentColor\"");
    // HexRgb leaves out the alpha; paint applies it as opacity instead.
    data.replace("currentColor", color.name(QColor::HexRgb).toLatin1());
    return data;
}

void paint(QPainter& painter, const QRectF& frame, Name name, bool filled, double glyphPoints, const QColor& color)
{
    const double side = glyphPoints * glyphPerFontPoint;
    const QRectF glyph(frame.center().x() - side / 2, frame.center().y() - side / 2, side, side);
    const QString asset = chosenAsset(name, filled);
    QSvgRenderer renderer(svgData(asset, color));
    painter.save();
    // Multiplies with the opacity already set, so a translucent painter stays translucent.
    painter.setOpacity(painter.opacity() * static_cast<double>(color.alphaF()));
    if (!asset.endsWith(u".fill")) {
        renderer.render(&painter, glyph);
        painter.restore();
        return;
    }
    // A filled glyph: its closed areas filled, and the parts that lie inside
    // another part cut out of the fill, so that they stay readable.
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // Sizes the layer in device pixels: a side of 16 at ratio 2 and no further scaling gives 32.
    // The minimum of 1 keeps the image from being empty.
    const QSize pixels(qMax(1, qCeil(side * ratio * painter.transform().m11())), qMax(1, qCeil(side * ratio * painter.transform().m22())));
    // The cut-outs erase pixels, so they are made on a layer of their own; on the caller's painter
    // they would also erase the background.
    QImage layer(pixels, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        QPainter lp(&layer);
        lp.setRenderHint(QPainter::Antialiasing);
        const QRectF target(0, 0, pixels.width(), pixels.height());
        renderer.render(&lp, target);
        const QRectF box = renderer.viewBoxF();
        // Factors from view box units to layer pixels, for instance 32 / 24 for a 24-unit box on
        // 32 pixels.
        const double sx = target.width() / box.width();
        const double sy = target.height() / box.height();
        QList<QRectF> bounds;
        // Stops at the first missing id, so the numbering from svgData must have no gaps.
        for (int i = 0; renderer.elementExists(QStringLiteral("e%1").arg(i)); ++i)
            bounds.append(renderer.boundsOnElement(QStringLiteral("e%1").arg(i)));
        // From here on drawing removes what it covers; only the alpha of the drawn element counts,
        // not its colour.
        lp.setCompositionMode(QPainter::CompositionMode_DestinationOut);
        for (int i = 0; i < bounds.size(); ++i) {
            bool inside = false;
            // Compares bounding boxes, not outlines. Equal boxes do not count as inside, or two
            // such elements would each be cut out.
            for (int j = 0; j < bounds.size() && !inside; ++j)
                inside = j != i && bounds[j].contains(bounds[i]) && bounds[j] != bounds[i];
            if (!inside)
                continue;
            const QRectF b = bounds[i];
            renderer.render(&lp, QStringLiteral("e%1").arg(i),
                QRectF((b.x() - box.x()) * sx, (b.y() - box.y()) * sy, b.width() * sx, b.height() * sy));
        }
    }
    // The layer's size was rounded up to whole pixels, so drawing it into the glyph's rectangle
    // may scale it slightly.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(glyph, layer);
    painter.restore();
}

QPixmap pixmap(Name name, bool filled, double side, const QColor& color, double devicePixelRatio)
{
    // Uses the chosen asset, so a filled request for an icon without that variant shares the plain
    // entry. The colour keeps its alpha here because that changes the picture.
    const QString key = QStringLiteral("orbrin-icon:%1:%2:%3:%4")
                            .arg(chosenAsset(name, filled), color.name(QColor::HexArgb))
                            .arg(side)
                            .arg(devicePixelRatio);
    QPixmap result;
    if (QPixmapCache::find(key, &result))
        return result;
    const int px = qMax(1, qRound(side * devicePixelRatio));
    result = QPixmap(px, px);
    result.fill(Qt::transparent);
    {
        QPainter painter(&result);
        painter.setRenderHint(QPainter::Antialiasing);
        // Dividing by the factor cancels paint's multiplication, so the glyph fills the whole
        // pixmap.
        paint(painter, QRectF(0, 0, px, px), name, filled, px / glyphPerFontPoint, color);
    }
    // Set after painting, which worked in raw pixels: side 16 at ratio 2 is painted as 32 pixels
    // and then counts as 16.
    result.setDevicePixelRatio(devicePixelRatio);
    QPixmapCache::insert(key, result);
    return result;
}

} // namespace OrbrinIcon

OrbrinIconView::OrbrinIconView(OrbrinIcon::Name name, std::optional<double> size, bool filled, QWidget* parent)
    : QWidget(parent)
    , m_name(name)
    , m_size(size)
    , m_filled(filled)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void OrbrinIconView::setName(OrbrinIcon::Name name)
{
    m_name = name;
    update();
}

void OrbrinIconView::setColorName(const QString& colorName)
{
    m_colorName = colorName;
    // An explicit colour wins in paintEvent, so it is dropped for the name to take effect.
    m_color.reset();
    update();
}

void OrbrinIconView::setColor(const QColor& color)
{
    m_color = color;
    update();
}

double OrbrinIconView::glyphPoints() const
{
    // Without a size the widget's font decides, and it must be set in points: pointSizeF returns
    // -1 for a font sized in pixels.
    if (m_size)
        return OrbrinIcon::metrics(*m_size, textSizeFactor()).glyphFontPoints;
    return font().pointSizeF();
}

QSize OrbrinIconView::sizeHint() const
{
    // Uses the same 1.08 as the glyph, so a 12-point font gives 12.96, rounded up to 13.
    const double side = m_size ? OrbrinIcon::metrics(*m_size, textSizeFactor()).frame : font().pointSizeF() * 1.08;
    const int s = qCeil(side);
    return {s, s};
}

void OrbrinIconView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor color = m_color.value_or(Colors::named(m_colorName));
    OrbrinIcon::paint(painter, QRectF(rect()), m_name, m_filled, glyphPoints(), color);
}

QWidget* OrbrinIcon::label(const QString& title, Name name, bool filled, std::optional<double> size, QWidget* parent)
{
    auto* widget = new QWidget(parent);
    auto* row = new QHBoxLayout(widget);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    auto* text = new QLabel(title, widget);
    auto* icon = new OrbrinIconView(name, size, filled, widget);
    // Gives the icon the title's font, which sizes the glyph when no size was passed.
    icon->setFont(text->font());
    row->addWidget(icon);
    row->addWidget(text);
    widget->setAccessibleName(title);
    return widget;
}
