#pragma once

#include "OrbrinMac/Design/ControlSize.h"
#include "OrbrinMac/Design/OrbrinIcon.h"
#include "OrbrinMac/Design/TypeScale.h"

#include <QAbstractButton>

#include <optional>

// Side length of a button by control size, shared by both button styles.
double buttonSide(ControlSize size);

// The text buttons of every page: primary, quiet and danger.
namespace OrbrinButtonStyle {

enum class Kind { primary, quiet, danger };

struct State {
    bool hovering = false;
    bool pressed = false;
    bool enabled = true;
    bool increasedContrast = false;
    bool reduceMotion = false;
};

struct Look {
    TextStyle textStyle;
    QFont::Weight weight;
    QString textColor; // colour name; "white" is the platform's white
    QString fill;
    QString border; // empty: no border
    double borderWidth;
    double horizontalPadding;
    double side;
    double opacity;
    double scale;
    bool operator==(const Look&) const = default;
};

Look look(Kind kind, ControlSize size, bool iconOnly, const State& state);

} // namespace OrbrinButtonStyle

class OrbrinButton final : public QAbstractButton {
    Q_OBJECT
public:
    using Kind = OrbrinButtonStyle::Kind;

    OrbrinButton(const QString& text, Kind kind, QWidget* parent = nullptr);

    void setKind(Kind kind);
    Kind kind() const { return m_kind; }
    void setIconOnly(bool iconOnly);
    void setControlSize(ControlSize size);
    ControlSize controlSize() const { return m_size; }
    // An icon beside the text (or alone when icon-only), 16 points.
    void setOrbrinIcon(std::optional<OrbrinIcon::Name> icon);

    OrbrinButtonStyle::Look currentLook() const;
    bool isHovering() const { return m_hovering; }
    // How far the pressed change has gone, 0 at rest and 1 fully pressed.
    double pressProgress() const { return m_press; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    Kind m_kind;
    bool m_iconOnly = false;
    ControlSize m_size = ControlSize::regular;
    std::optional<OrbrinIcon::Name> m_icon;
    bool m_hovering = false;
    double m_press = 0;
    class QVariantAnimation* m_pressAnimation;
};

// The round icon-only button.
class IconButton final : public QAbstractButton {
    Q_OBJECT
public:
    // `iconSize` is the icon's own size in points.
    IconButton(OrbrinIcon::Name icon, const QString& title, double iconSize = 16, QWidget* parent = nullptr);

    void setControlSize(ControlSize size);
    // "FillHover" while hovered or pressed, nothing otherwise.
    QString currentFill() const;
    double currentOpacity() const { return isEnabled() ? 1.0 : 0.45; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    OrbrinIcon::Name m_icon;
    double m_iconSize;
    ControlSize m_size = ControlSize::regular;
    bool m_hovering = false;
};
