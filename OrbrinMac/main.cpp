#include "OrbrinCore/Config/OrbrinBundle.h"
#include "OrbrinCore/Config/OrbrinConfig.h"
#include "OrbrinCore/Config/OrbrinContainerMigration.h"
#include "OrbrinCore/Config/OrbrinPaths.h"
#include "OrbrinMac/Shell/ConfigurationWindow.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QSettings>

namespace {

// The application's own identifier; the old container and preferences file
// are named after it.
constexpr const char* bundleIdentifier = "app.orbrin.desktop";

// Moves the old container's data over before anything opens the application
// folders or the preferences. Only the effects matter; the report is dropped.
void migrateOldContainer()
{
    const QString identifier = QString::fromLatin1(bundleIdentifier);
    QSettings defaults;
    OrbrinContainerMigration::run(OrbrinContainerMigration::containerDataURL(QDir::homePath(), identifier),
        OrbrinPaths::applicationSupport(), defaults, identifier, false);
}

} // namespace

int main(int argc, char** argv)
{
    // The preferences live in ~/.config/ORBRIN/orbrin.conf.
    QCoreApplication::setOrganizationName(QStringLiteral("ORBRIN"));
    QCoreApplication::setApplicationName(QStringLiteral("orbrin"));
    migrateOldContainer();

    QApplication app(argc, argv);
    ConfigurationWindow window(OrbrinConfig::load(OrbrinBundle::readInfo()));
    window.show();
    return app.exec();
}
