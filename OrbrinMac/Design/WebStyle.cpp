/*
 * Supplies shared looks: a hover background added to a widget from outside, a field outline and
 * the default text colours of a widget tree. HoverFill watches its widget's events, keeps one
 * hover flag and paints the fill when a paint event arrives. Colours come from Colors and
 * DesignTheme; the fill and outline look them up each time they are drawn, while InkStyles stores
 * them in a palette and so has to follow theme changes.
 */
#include "OrbrinMac/Design/WebStyle.h"

#include "OrbrinMac/Design/Colors.h"
#include "OrbrinMac/Design/DesignTheme.h"

#include <QEvent>
#include <QPainter>
#include <QWidget>

QString hoverFillColorName(bool hovering, bool increasedContrast)
{
    if (!hovering)
        return {};
    return increasedContrast ? QStringLiteral("FillCurrent") : QStringLiteral("FillHover");
}

// The filter is a child of the widget and is destroyed with it. Each install adds another filter,
// so install once per widget or the fill is painted twice.
HoverFill::HoverFill(QWidget* widget, double cornerRadius)
    : QObject(widget)
    , m_widget(widget)
    , m_radius(cornerRadius)
{
    widget->setAttribute(Qt::WA_Hover);
    widget->installEventFilter(this);
}

HoverFill* HoverFill::install(QWidget* widget, double cornerRadius)
{
    return new HoverFill(widget, cornerRadius);
}

QString HoverFill::currentFill() const
{
    return hoverFillColorName(m_hovering, DesignTheme::shared().increasedContrast());
}

bool HoverFill::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_widget)
        return false;
    switch (event->type()) {
    case QEvent::Enter:
    case QEvent::HoverEnter:
        // Enter and HoverEnter can both arrive for one crossing; the flag keeps it to one repaint.
        if (!m_hovering) {
            m_hovering = true;
            m_widget->update();
        }
        break;
    case QEvent::Leave:
    case QEvent::HoverLeave:
        if (m_hovering) {
            m_hovering = false;
            m_widget->update();
        }
        break;
    case QEvent::Paint:
        if (const QString fill = currentFill(); !fill.isEmpty()) {
            // The painter must end with this block, before the widget begins its own painting on
            // the same surface.
            QPainter painter(m_widget);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(Colors::named(fill));
            painter.drawRoundedRect(QRectF(m_widget->rect()), m_radius, m_radius);
        }
        break;
    default: break;
    }
    // False passes the event on; returning true for a paint event would leave the widget's own
    // content undrawn.
    return false;
}

FieldOutlineLook fieldOutlineLook(bool focused)
{
    if (focused)
        return {DesignTheme::shared().personalAccent(), 2};
    return {Colors::named(u"Border"), 0.5};
}

void paintFieldOutline(QPainter& painter, const QRectF& rect, double radius, bool focused)
{
    const auto look = fieldOutlineLook(focused);
    // A pen straddles its path, so the path moves in by half the width to keep the stroke inside.
    // Focused, with width 2 and radius 12, the inset is 1 and the radius 11; a radius below the
    // inset stops at 0.
    const double inset = look.width / 2;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(look.color, look.width));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(rect.adjusted(inset, inset, -inset, -inset), std::max(0.0, radius - inset), std::max(0.0, radius - inset));
    painter.restore();
}

namespace InkStyles {

namespace {

void applyNow(QWidget* root)
{
    QPalette palette = root->palette();
    const QColor ink = Colors::named(QString::fromLatin1(primary));
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, ink);
    palette.setColor(QPalette::PlaceholderText, Colors::named(QString::fromLatin1(tertiary)));
    palette.setColor(QPalette::Highlight, DesignTheme::shared().personalAccent());
    palette.setColor(QPalette::Link, DesignTheme::shared().personalAccent());
    palette.setColor(QPalette::Window, Colors::named(u"Canvas"));
    palette.setColor(QPalette::Base, Colors::named(u"Input"));
    // Child widgets inherit these roles unless they set their own.
    root->setPalette(palette);
}

} // namespace

// Call once per root, since each call adds a connection; it ends when the root is destroyed.
void apply(QWidget* root)
{
    applyNow(root);
    QObject::connect(&DesignTheme::shared(), &DesignTheme::changed, root, [root] { applyNow(root); });
}

} // namespace InkStyles
