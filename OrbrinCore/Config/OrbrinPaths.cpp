/*
 * Builds the application's folder paths by joining fixed names onto the locations Qt reports.
 */
#include "OrbrinCore/Config/OrbrinPaths.h"

#include <QDir>

QString OrbrinPaths::folder(QStandardPaths::StandardLocation kind)
{
    QString base = QStandardPaths::writableLocation(kind);
    // With an empty base the result would be a relative path that depends on the working
    // directory.
    if (base.isEmpty())
        base = QDir::tempPath();
    return QDir(base).filePath(QString::fromLatin1(folderName));
}

QString OrbrinPaths::applicationSupport()
{
    return folder(QStandardPaths::GenericDataLocation);
}

QString OrbrinPaths::caches()
{
    return folder(QStandardPaths::GenericCacheLocation);
}

QString OrbrinPaths::agentWorkspace()
{
    return QDir(applicationSupport()).filePath(QStringLiteral("Agent/Workspace"));
}
