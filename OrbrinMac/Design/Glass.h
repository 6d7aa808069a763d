#pragma once

#include "OrbrinMac/Design/ControlSize.h"
#include "OrbrinMac/Design/OrbrinIcon.h"
#include "OrbrinMac/Design/TypeScale.h"

#include <QAbstractButton>
#include <QFont>
#include <QString>

#include <optional>

class QHBoxLayout;
class QPainter;
class QPainterPath;

// The glass family of small controls. Linux has no glass material, so the
// surface is the opaque fallback: a named fill with a hairline edge, thicker
// at increased contrast.
enum class GlassControlSize { small, regular, large };

struct GlassMeasures {
    double height;    // H: minimum height of a control
    double segment;   // S: minimum width and height of a segment
    double glyph;     // G: size of an end symbol
    double indicator; // I: size of an indicator or small action symbol
    TextStyle textStyle;
    bool operator==(const GlassMeasures&) const = default;
};

GlassMeasures glassMeasures(GlassControlSize size);
QFont glassControlFont(GlassControlSize size);
// An absent size follows the surrounding control size.
GlassControlSize resolveGlassSize(std::optional<GlassControlSize> size, ControlSize environment);

// What sits at one end of a control, and the padding it gives that side.
struct GlassControlEnd {
    enum class Kind { centred, text, icon, indicator, control };
    Kind kind = Kind::text;
    double width = 0; // for centred

    static GlassControlEnd centred(double width) { return {Kind::centred, width}; }
    static GlassControlEnd text() { return {Kind::text, 0}; }
    static GlassControlEnd icon() { return {Kind::icon, 0}; }
    static GlassControlEnd indicator() { return {Kind::indicator, 0}; }
    static GlassControlEnd control() { return {Kind::control, 0}; }
    bool operator==(const GlassControlEnd&) const = default;
};

double glassControlPadding(GlassControlEnd end, GlassControlSize size);
double glassSegmentPadding(GlassControlEnd end, GlassControlSize size);

struct GlassControlSurface {
    enum class Kind { fill, glass, toolbar };
    Kind kind = Kind::glass;
    QString fillColor; // colour name, for fill

    static GlassControlSurface fill(const QString& color) { return {Kind::fill, color}; }
    static GlassControlSurface glass() { return {Kind::glass, {}}; }
    static GlassControlSurface toolbar() { return {Kind::toolbar, {}}; }
    bool operator==(const GlassControlSurface&) const = default;
};

struct GlassSurfaceLook {
    QString fill;
    QString edge;
    double edgeWidth;
    bool operator==(const GlassSurfaceLook&) const = default;
};

GlassSurfaceLook glassSurfaceLook(bool strong, double edge, bool increasedContrast);
// Fills `shape` and strokes its edge inside the outline.
void paintGlassSurface(QPainter& painter, const QRectF& rect, double radius, bool strong, double edge);
// A capsule (radius = half the height) of glass or of a colour.
void paintGlassControlSurface(QPainter& painter, const QRectF& rect, const GlassControlSurface& surface);

// The chrome of one pill-shaped control around a row of content widgets.
class GlassControl : public QWidget {
    Q_OBJECT
public:
    GlassControl(GlassControlSize size, GlassControlEnd leading, GlassControlEnd trailing,
        GlassControlSurface surface = GlassControlSurface::glass(), QWidget* parent = nullptr);

    QHBoxLayout* row() const { return m_row; }
    void setEnds(GlassControlEnd leading, GlassControlEnd trailing);
    void setSurface(GlassControlSurface surface);
    GlassControlSize controlSize() const { return m_size; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void applyEnds();

    GlassControlSize m_size;
    GlassControlEnd m_leading;
    GlassControlEnd m_trailing;
    GlassControlSurface m_surface;
    QHBoxLayout* m_row;
};

// A standalone glass control button or a segment inside a glass group, with
// a hover colour shown while hovered or pressed.
class GlassButton : public QAbstractButton {
    Q_OBJECT
public:
    enum class Mode { control, segment };

    GlassButton(const QString& text, Mode mode, GlassControlSize size, GlassControlEnd leading,
        GlassControlEnd trailing, QWidget* parent = nullptr);

    void setOrbrinIcon(std::optional<OrbrinIcon::Name> icon, bool filled = false, std::optional<double> iconSize = {});
    // control mode: the surface at rest; segment mode: the fill (empty: none).
    void setSurface(GlassControlSurface surface);
    void setSegmentFill(const QString& fill);
    void setHover(const QString& hover);
    void setIconOnly(bool iconOnly);
    void setTextColorName(const QString& name);
    void setBold(bool bold);

    // The surface drawn now, and the opacity.
    GlassControlSurface currentSurface() const;
    double currentOpacity() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    Mode m_mode;
    GlassControlSize m_size;
    GlassControlEnd m_leading;
    GlassControlEnd m_trailing;
    GlassControlSurface m_surface = GlassControlSurface::glass();
    QString m_segmentFill;
    QString m_hover;
    std::optional<OrbrinIcon::Name> m_icon;
    bool m_iconFilled = false;
    std::optional<double> m_iconSize;
    bool m_iconOnly = false;
    QString m_textColor = QStringLiteral("Ink");
    bool m_bold = false;
    bool m_hovering = false;
};

// Plain icon-only buttons beside glass chrome.
class GlassCloseButton final : public QAbstractButton {
    Q_OBJECT
public:
    GlassCloseButton(const QString& title, GlassControlSize size, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

    OrbrinIcon::Name m_icon = OrbrinIcon::Name::x;
    bool m_filled = false;
    GlassControlSize m_size;
};

class GlassClearButton final : public QAbstractButton {
    Q_OBJECT
public:
    explicit GlassClearButton(GlassControlSize size, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    GlassControlSize m_size;
};

namespace GlassTexts {
// "app.mac.zrusitHledani"
QString clearSearch();
} // namespace GlassTexts

// The label of popup buttons whose current choice it names.
class GlassPopupLabel final : public GlassControl {
    Q_OBJECT
public:
    GlassPopupLabel(OrbrinIcon::Name icon, const QString& text, GlassControlSize size, QWidget* parent = nullptr);
    void setText(const QString& text);

private:
    class QLabel* m_text;
};
