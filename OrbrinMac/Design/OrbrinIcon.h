#pragma once

#include "OrbrinMac/Design/OrbrinIconNames.h"

#include <QColor>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QStringView>
#include <QWidget>

#include <optional>

class QPainter;

// Names, assets and drawing of the icon set. The artwork is an SVG resource
// per asset, drawn in the foreground colour; a filled variant fills the
// glyph's closed areas.
namespace OrbrinIcon {

using Name = OrbrinIconName;

QList<Name> allNames();
// Exact, case-sensitive match against the raw values.
std::optional<Name> nameFromRaw(QStringView raw);
QString rawValue(Name name);
// "orbrin." + the raw value as lower-case words joined by hyphens.
QString assetName(Name name);
bool hasFilled(Name name);
// The asset drawn for a request: the filled one when asked for and available.
QString chosenAsset(Name name, bool filled);

// Measures of an icon of `size` points at the scale metric `scale`.
struct Metrics {
    double glyphFontPoints; // the font that sizes the glyph
    double frame;           // width and height of the frame
    bool operator==(const Metrics&) const = default;
};
Metrics metrics(double size, double textFactor, double scale = 1.0);

// The asset's SVG in the given colour (filled or not as the asset says).
QByteArray svgData(const QString& asset, const QColor& color);

// Draws the glyph for the font size `glyphPoints` centred in `frame`.
void paint(QPainter& painter, const QRectF& frame, Name name, bool filled, double glyphPoints, const QColor& color);
// The icon drawn into a square pixmap of `side` device-independent pixels.
QPixmap pixmap(Name name, bool filled, double side, const QColor& color, double devicePixelRatio = 1.0);

} // namespace OrbrinIcon

namespace OrbrinIcon {
// A label of a title and an icon; with a size the icon is a sized icon.
QWidget* label(const QString& title, Name name, bool filled = false, std::optional<double> size = std::nullopt,
    QWidget* parent = nullptr);
} // namespace OrbrinIcon

// An icon as a widget: sized like the surrounding text without a size, or a
// frame of `size` with the glyph scaled by the text size.
class OrbrinIconView final : public QWidget {
    Q_OBJECT
public:
    explicit OrbrinIconView(OrbrinIcon::Name name, std::optional<double> size = std::nullopt, bool filled = false,
        QWidget* parent = nullptr);

    void setName(OrbrinIcon::Name name);
    // The colour name of the foreground, "Ink" unless set.
    void setColorName(const QString& colorName);
    void setColor(const QColor& color);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double glyphPoints() const;

    OrbrinIcon::Name m_name;
    std::optional<double> m_size;
    bool m_filled;
    QString m_colorName = QStringLiteral("Ink");
    std::optional<QColor> m_color;
};
