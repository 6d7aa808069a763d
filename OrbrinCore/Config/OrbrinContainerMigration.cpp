/*
 * Copies folders and preferences from an old sandbox container to the application's present
 * locations. run() consults the marker, copies each listed folder whose target is still free,
 * merges the old property list into the given settings and sets the marker last. The marker is set
 * whatever the outcome of the copies, so the report is the only record of what was actually taken
 * over.
 */
#include "OrbrinCore/Config/OrbrinContainerMigration.h"

#include "OrbrinCore/Config/PropertyList.h"

#include <QDir>
#include <QFileInfo>
#include <QVariantMap>

#include <filesystem>
#include <system_error>

namespace {

struct FolderMove {
    const char* source; // below the old "Library/Application Support"
    const char* target; // below the application folder
};

// The rows are independent: a failure or an occupied target in one does not stop the next.
constexpr FolderMove folderMoves[] = {
    {"ORBRIN/Documents", "Documents"},
    {"OrbrinSession", "Session"},
};

bool existsAt(const QString& path)
{
    // A dangling link still occupies the path.
    const QFileInfo info(path);
    // exists() follows links and is false for a dangling one, so isSymLink() is asked as well.
    return info.exists() || info.isSymLink();
}

// Copies the whole tree; links are copied as links, never followed.
bool copyTree(const QString& source, const QString& target)
{
    namespace fs = std::filesystem;
    std::error_code error;
    // The error_code form reports file-system errors as a value instead of throwing them.
    fs::copy(fs::path(source.toStdU16String()), fs::path(target.toStdU16String()),
        fs::copy_options::recursive | fs::copy_options::copy_symlinks, error);
    return !error;
}

bool isSystemKey(const QString& key)
{
    return key.startsWith(QLatin1String("NS")) || key.startsWith(QLatin1String("Apple"));
}

int copySettings(const QString& plistPath, QSettings& defaults)
{
    const auto plist = PropertyList::readFile(plistPath);
    // A missing or unreadable file, or one whose top value is no dictionary, counts as nothing to
    // copy.
    if (!plist || plist->typeId() != QMetaType::QVariantMap)
        return 0;
    int copied = 0;
    const QVariantMap values = plist->toMap();
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        // QSettings cannot hold an empty key.
        if (it.key().isEmpty() || defaults.contains(it.key()) || isSystemKey(it.key()))
            continue;
        defaults.setValue(it.key(), it.value());
        ++copied;
    }
    return copied;
}

} // namespace

QString OrbrinContainerMigration::containerDataURL(const QString& home, const QString& bundleIdentifier)
{
    return QDir(home).filePath(QStringLiteral("Library/Containers/") + bundleIdentifier + QStringLiteral("/Data"));
}

OrbrinContainerMigration::Report OrbrinContainerMigration::run(const QString& container, const QString& appFolder,
    QSettings& defaults, const QString& bundleIdentifier, bool runAgain)
{
    const QString marker = QString::fromLatin1(defaultsKey);
    if (!runAgain && defaults.value(marker).toBool())
        return {};

    Report report;
    const QDir oldSupport(QDir(container).filePath(QStringLiteral("Library/Application Support")));
    for (const auto& move : folderMoves) {
        const QString source = oldSupport.filePath(QString::fromLatin1(move.source));
        const QString target = QDir(appFolder).filePath(QString::fromLatin1(move.target));
        // Unlike the target, the source must resolve: a dangling link there is skipped.
        if (!QFileInfo::exists(source) || existsAt(target))
            continue;
        // Only the parent folder is created here; the recursive copy makes the target itself.
        if (!QDir().mkpath(QFileInfo(target).absolutePath()))
            continue;
        if (copyTree(source, target))
            report.copied.append(QString::fromLatin1(move.source));
    }

    report.settings = copySettings(
        QDir(container).filePath(QStringLiteral("Library/Preferences/") + bundleIdentifier + QStringLiteral(".plist")),
        defaults);

    defaults.setValue(marker, true);
    // Writes the values and the marker out now instead of leaving it to a later automatic sync.
    defaults.sync();
    return report;
}
