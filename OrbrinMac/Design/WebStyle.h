#pragma once

#include <QColor>
#include <QObject>
#include <QString>

class QPainter;
class QRectF;
class QWidget;

// Look-wide helpers: the hover fill of rows and tiles, the outline of a
// field, and the application's inks as the default text colours.

// The hover fill's colour name; empty while the pointer is elsewhere.
QString hoverFillColorName(bool hovering, bool increasedContrast);

// Gives `widget` a soft rounded background while the pointer is over it. The
// fill is painted before the widget's own painting.
class HoverFill final : public QObject {
    Q_OBJECT
public:
    static HoverFill* install(QWidget* widget, double cornerRadius);

    bool isHovering() const { return m_hovering; }
    QString currentFill() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    HoverFill(QWidget* widget, double cornerRadius);

    QWidget* m_widget;
    double m_radius;
    bool m_hovering = false;
};

struct FieldOutlineLook {
    QColor color;
    double width;
    bool operator==(const FieldOutlineLook&) const = default;
};

// 2 points in the accent while focused, 0.5 in "Border" otherwise.
FieldOutlineLook fieldOutlineLook(bool focused);
// Strokes the outline of a field's rounded rectangle inside its edge.
void paintFieldOutline(QPainter& painter, const QRectF& rect, double radius, bool focused);

// The three ink tiers: primary, secondary and tertiary foreground.
namespace InkStyles {
inline constexpr auto primary = "Ink";
inline constexpr auto secondary = "InkMuted";
inline constexpr auto tertiary = "InkSubtle";

// Makes the inks the default text colours below `root` and tints it with
// the personal accent; follows changes of the design theme.
void apply(QWidget* root);
} // namespace InkStyles
