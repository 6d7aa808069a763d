#pragma once

#include "OrbrinMac/Design/Colors.h"

#include <QObject>

// The look settings every component reads while it paints: appearance,
// the accessibility preferences and the signed-in person's accent.
class DesignTheme final : public QObject {
    Q_OBJECT
public:
    using Appearance = Colors::Appearance;

    static DesignTheme& shared();

    Appearance appearance() const { return m_appearance; }
    bool increasedContrast() const { return m_increasedContrast; }
    bool reduceMotion() const { return m_reduceMotion; }
    Accent accent() const { return m_accent; }

    void setAppearance(Appearance value);
    void setIncreasedContrast(bool value);
    void setReduceMotion(bool value);
    void setAccent(Accent value);

    // The accent environment: the accent's main, subtle and wash colours.
    QColor personalAccent() const;
    QColor personalAccentSubtle() const;
    QColor personalAccentWash() const;

signals:
    void changed();

private:
    DesignTheme() = default;

    Appearance m_appearance = Appearance::light;
    bool m_increasedContrast = false;
    bool m_reduceMotion = false;
    Accent m_accent = Accent::blue;
};
