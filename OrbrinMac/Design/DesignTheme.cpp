/*
 * Holds the look settings in one shared object and announces changes to them. Each setter returns
 * early on an equal value, so listeners do no needless repainting, and stores the new value before
 * emitting, so a slot that reads the theme sees the new state.
 */
#include "OrbrinMac/Design/DesignTheme.h"

DesignTheme& DesignTheme::shared()
{
    static DesignTheme theme;
    return theme;
}

void DesignTheme::setAppearance(Appearance value)
{
    if (m_appearance == value)
        return;
    m_appearance = value;
    emit changed();
}

void DesignTheme::setIncreasedContrast(bool value)
{
    if (m_increasedContrast == value)
        return;
    m_increasedContrast = value;
    emit changed();
}

void DesignTheme::setReduceMotion(bool value)
{
    if (m_reduceMotion == value)
        return;
    m_reduceMotion = value;
    emit changed();
}

void DesignTheme::setAccent(Accent value)
{
    if (m_accent == value)
        return;
    m_accent = value;
    emit changed();
}

// The accent colours are looked up on each call, so they follow both accent and appearance; a copy
// kept by a caller goes stale after changed().
QColor DesignTheme::personalAccent() const { return Colors::named(Colors::accentColorName(m_accent)); }
QColor DesignTheme::personalAccentSubtle() const { return Colors::named(Colors::accentSubtleName(m_accent)); }
QColor DesignTheme::personalAccentWash() const { return Colors::named(Colors::accentWashName(m_accent)); }
