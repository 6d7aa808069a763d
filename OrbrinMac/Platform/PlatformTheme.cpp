/*
 * Turns the stored appearance choice into a setting on the shared design theme. The desktop's
 * choice is read from the palette at the moment of the call, so a later palette change needs
 * another call.
 */
#include "OrbrinMac/Platform/PlatformTheme.h"

#include "OrbrinMac/Design/DesignTheme.h"

#include <QGuiApplication>
#include <QPalette>
#include <QSettings>

namespace PlatformTheme {

ThemeChoice storedChoice(const QSettings& defaults)
{
    return EnumText::from<ThemeChoice>(defaults.value(QLatin1String(themeKey)).toString()).value_or(ThemeChoice::system);
}

void applyTheme(ThemeChoice choice)
{
    using A = DesignTheme::Appearance;
    switch (choice) {
    case ThemeChoice::light: DesignTheme::shared().setAppearance(A::light); return;
    case ThemeChoice::dark: DesignTheme::shared().setAppearance(A::dark); return;
    case ThemeChoice::system: break;
    }
    // The desktop's own choice, as its palette shows it.
    const QColor window = QGuiApplication::palette().color(QPalette::Window);
    // Lightness runs from 0 to 255: a window colour of #202020 has 32 and counts as dark.
    DesignTheme::shared().setAppearance(window.lightness() < 128 ? A::dark : A::light);
}

void applyStoredTheme(const QSettings& defaults)
{
    applyTheme(storedChoice(defaults));
}

} // namespace PlatformTheme
