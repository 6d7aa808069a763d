#pragma once

#include <QString>

// Registers the application as the handler of its URL scheme through a
// desktop entry with the scheme's MIME type, so that opened addresses start
// (or reach) the application.
namespace PlatformURLScheme {

inline constexpr const char* desktopFileName = "orbrin.desktop";

// Whether `scheme` is a valid URL scheme (a letter, then letters, digits, "+", "-", ".").
bool isValidScheme(const QString& scheme);
// The desktop entry that starts `executable` with an opened address.
QString desktopEntry(const QString& executable, const QString& scheme);
// Writes the entry into `applicationsFolder` when it differs from what is
// there; true when the file holds the entry afterwards.
bool install(const QString& applicationsFolder, const QString& executable, const QString& scheme);
// Installs into the user's applications folder and makes the entry the
// scheme's default handler (through xdg-mime, when present).
void registerForUser(const QString& executable, const QString& scheme);

} // namespace PlatformURLScheme
