#pragma once

// One-time move of what an earlier build left in its per-application sandbox
// container: offline documents, the session folder and the preferences. Runs at
// program start, before anything opens the application folders. Never throws;
// whatever cannot be copied is skipped and not tried again.

#include <QSettings>
#include <QString>
#include <QStringList>

namespace OrbrinContainerMigration {

struct Report {
    // Source names of the folders copied, in copy order.
    QStringList copied;
    // Number of preference values copied.
    int settings = 0;

    bool operator==(const Report&) const = default;
};

// The marker, a Boolean in the preferences, set once a migration has run.
inline constexpr const char* defaultsKey = "orbrin.containerMigrated";

// home + "Library/Containers/" + bundleIdentifier + "/Data".
QString containerDataURL(const QString& home, const QString& bundleIdentifier);

// Copies the old container's folders into `appFolder` (an existing target is
// never touched) and its preference values into `defaults` (an existing value
// is never overwritten, system keys are left out), then sets the marker.
// Unless `runAgain` is set, a set marker makes this return at once.
Report run(const QString& container, const QString& appFolder, QSettings& defaults, const QString& bundleIdentifier,
    bool runAgain);

} // namespace OrbrinContainerMigration
