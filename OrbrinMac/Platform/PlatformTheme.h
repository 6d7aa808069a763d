#pragma once

#include "OrbrinCore/JSON/EnumText.h"

class QSettings;

// The person's appearance choice, stored under "orbrin.theme".
enum class ThemeChoice { system, light, dark };

constexpr auto enumTexts(ThemeChoice)
{
    return std::to_array<EnumEntry<ThemeChoice>>(
        {{ThemeChoice::system, "system"}, {ThemeChoice::light, "light"}, {ThemeChoice::dark, "dark"}});
}

namespace PlatformTheme {

inline constexpr const char* themeKey = "orbrin.theme";

// The stored choice; no value or an unknown text is `system`.
ThemeChoice storedChoice(const QSettings& defaults);
// Sets the application's appearance: light, dark, or the desktop's own.
void applyTheme(ThemeChoice choice);
void applyStoredTheme(const QSettings& defaults);

} // namespace PlatformTheme
