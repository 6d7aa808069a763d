#pragma once

// The application's own folders, one level below the user's standard
// directories. On Linux these are the XDG base directories:
//   application support  QStandardPaths::GenericDataLocation   ~/.local/share/ORBRIN
//   caches               QStandardPaths::GenericCacheLocation  ~/.cache/ORBRIN
// (the generic locations, so that no organisation or application name is
// inserted). Paths are absolute; nothing is created or looked up on disk.

#include <QStandardPaths>
#include <QString>

namespace OrbrinPaths {

inline constexpr const char* folderName = "ORBRIN";

// The folder "ORBRIN" inside the user's directory of `kind`; inside the
// temporary directory when the platform names none.
QString folder(QStandardPaths::StandardLocation kind);

QString applicationSupport();
QString caches();
// "Agent/Workspace" inside the application-support folder.
QString agentWorkspace();

} // namespace OrbrinPaths
