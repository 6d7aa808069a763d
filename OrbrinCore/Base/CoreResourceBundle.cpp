#include "OrbrinCore/Base/CoreResourceBundle.h"

#include <QDir>
#include <QtGlobal>

// Outside any namespace: the macro declares the resource's initialiser.
static void initCoreResources()
{
    // A static library's resources register only when asked to.
    Q_INIT_RESOURCE(OrbrinCoreResources);
}

namespace {

QString findCoreResourceBundle()
{
    initCoreResources();
    const QString path = QStringLiteral(":/OrbrinKit_OrbrinCore.bundle");
    if (!QDir(path).exists())
        qFatal("unable to find bundle named OrbrinKit_OrbrinCore");
    return path;
}

} // namespace

QString coreResourceBundle()
{
    static const QString bundle = findCoreResourceBundle();
    return bundle;
}
