/*
 * Lays out an old container, an app folder and a settings file inside a temporary folder, runs the
 * migration and checks three things: what was copied, what the returned Report says and whether
 * the marker in the settings was set. The fixture holds the paths and the settings object that run
 * passes on, so a test arranges files first, may then replace those members, and calls run last. A
 * separate test at the end checks the folder names that OrbrinPaths derives from the XDG
 * environment variables.
 */
#include "OrbrinCore/Config/OrbrinContainerMigration.h"
#include "OrbrinCore/Config/OrbrinPaths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QVariantList>

#include <memory>

namespace {

using OrbrinContainerMigration::Report;

// Part of both the container path and the name of the preferences file, so the two have to agree
// on it.
const QString bundleIdentifier = QStringLiteral("app.orbrin.desktop");

// Creates the parent folders as well. A failed ASSERT leaves just this helper, not the test that
// called it, so the test goes on and fails in its later checks.
void writeFile(const QString& path, const QByteArray& bytes)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The "<absent>" text keeps a file that cannot be opened apart from an empty one when contents are
// compared.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<absent>");
}

// Lists files by path relative to root, going down recursively, as in "space/doc-2.bin". Empty
// folders leave no entry. Links are listed by their own name, and QDir::System is what brings in
// the broken ones.
QStringList filesBelow(const QString& root)
{
    QStringList files;
    const QDir dir(root);
    for (const auto& entry : dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::System)) {
        // isDir follows links, so without the second test a link to a folder would be walked,
        // possibly in a circle.
        if (entry.isDir() && !entry.isSymLink()) {
            for (const auto& inner : filesBelow(entry.filePath()))
                files.append(entry.fileName() + QLatin1Char('/') + inner);
        } else {
            files.append(entry.fileName());
        }
    }
    // Entries were sorted by name within their folder; sorting the joined paths gives the order
    // that the literal lists in the tests use.
    files.sort();
    return files;
}

// Gives each test its own folder tree, with the container under "home", the new place under "app"
// and the settings beside them.
class ContainerMigration : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without a
        // folder.
        ASSERT_TRUE(root.isValid());
        container = OrbrinContainerMigration::containerDataURL(root.filePath(QStringLiteral("home")), bundleIdentifier);
        appFolder = root.filePath(QStringLiteral("app"));
        defaults = openDefaults();
    }

    // The INI file in the temporary folder keeps the tests away from the user's real settings.
    // QSettings objects on one file in one process share their changes, so a second object sees
    // what the first has set.
    std::unique_ptr<QSettings> openDefaults() const
    {
        return std::make_unique<QSettings>(root.filePath(QStringLiteral("defaults.ini")), QSettings::IniFormat);
    }

    QString oldSupport(const QString& name) const
    {
        return QDir(container).filePath(QStringLiteral("Library/Application Support/") + name);
    }
    QString app(const QString& name) const { return QDir(appFolder).filePath(name); }
    QString preferencesFile() const
    {
        return QDir(container).filePath(QStringLiteral("Library/Preferences/") + bundleIdentifier + QStringLiteral(".plist"));
    }

    // Takes just the key and value elements and wraps them into a complete XML property list.
    void writePreferences(const QByteArray& dictBody) const
    {
        writeFile(preferencesFile(), "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>" + dictBody + "</dict></plist>");
    }

    // Reads the members at the time of the call, so a test can point container, appFolder or
    // defaults elsewhere beforehand.
    Report run(bool runAgain = false)
    {
        return OrbrinContainerMigration::run(container, appFolder, *defaults, bundleIdentifier, runAgain);
    }

    // Looks in the settings file of the fixture through a fresh object. An absent key gives an
    // invalid QVariant, which reads as false.
    bool marker() const { return openDefaults()->value(QString::fromLatin1(OrbrinContainerMigration::defaultsKey)).toBool(); }

    // Declared first and so destroyed last: defaults may still write its values when it goes, and
    // the folder has to exist until then.
    QTemporaryDir root;
    QString container;
    QString appFolder;
    std::unique_ptr<QSettings> defaults;
};

} // namespace

TEST(OrbrinContainerMigrationPaths, BuildsTheContainerDataFolder)
{
    EXPECT_EQ(OrbrinContainerMigration::containerDataURL(QStringLiteral("/home/ana"), bundleIdentifier),
        QStringLiteral("/home/ana/Library/Containers/app.orbrin.desktop/Data"));
    // A trailing slash on the home folder must not end up doubled in the result.
    EXPECT_EQ(OrbrinContainerMigration::containerDataURL(QStringLiteral("/home/ana/"), bundleIdentifier),
        QStringLiteral("/home/ana/Library/Containers/app.orbrin.desktop/Data"));
}

TEST_F(ContainerMigration, CopiesFoldersAndPreferences)
{
    writeFile(oldSupport(QStringLiteral("ORBRIN/Documents/doc-1.bin")), "doc one");
    writeFile(oldSupport(QStringLiteral("ORBRIN/Documents/space/doc-2.bin")), "doc two");
    writeFile(oldSupport(QStringLiteral("OrbrinSession/context.json")), "{}");
    // The link is relative, so a copy that keeps it as a link resolves inside the new folder and
    // not back into the container.
    ASSERT_TRUE(QFile::link(QStringLiteral("doc-1.bin"), oldSupport(QStringLiteral("ORBRIN/Documents/latest"))));
    // Seven keys, of which three are copied: theme, recent and nsLowerCaseIsNotSystem. The one
    // named kept already has a value in the settings, and the last three carry the system prefixes
    // NS and Apple, which are matched with case.
    writePreferences(R"(
        <key>orbrin.theme</key><string>dark</string>
        <key>orbrin.recent</key><array><string>a</string><integer>2</integer></array>
        <key>orbrin.kept</key><string>old</string>
        <key>nsLowerCaseIsNotSystem</key><true/>
        <key>NSWindow Frame main</key><string>0 0 800 600</string>
        <key>AppleLanguages</key><array><string>cs</string></array>
        <key>ApplePersistenceIgnoreState</key><true/>)");
    defaults->setValue(QStringLiteral("orbrin.kept"), QStringLiteral("current"));

    // The report names folders by their old path below Application Support, although they arrive
    // as Documents and Session.
    EXPECT_EQ(run(), (Report {{QStringLiteral("ORBRIN/Documents"), QStringLiteral("OrbrinSession")}, 3}));

    EXPECT_EQ(filesBelow(app(QStringLiteral("Documents"))),
        (QStringList {QStringLiteral("doc-1.bin"), QStringLiteral("latest"), QStringLiteral("space/doc-2.bin")}));
    EXPECT_EQ(readFile(app(QStringLiteral("Documents/space/doc-2.bin"))), "doc two");
    EXPECT_EQ(QFileInfo(app(QStringLiteral("Documents/latest"))).symLinkTarget(), app(QStringLiteral("Documents/doc-1.bin")));
    EXPECT_EQ(readFile(app(QStringLiteral("Session/context.json"))), "{}");
    // The old container stays as it was.
    EXPECT_EQ(readFile(oldSupport(QStringLiteral("ORBRIN/Documents/doc-1.bin"))), "doc one");

    const auto stored = openDefaults();
    EXPECT_EQ(stored->value(QStringLiteral("orbrin.theme")), QVariant(QStringLiteral("dark")));
    EXPECT_EQ(stored->value(QStringLiteral("orbrin.recent")), QVariant(QVariantList {QStringLiteral("a"), qlonglong {2}}));
    EXPECT_EQ(stored->value(QStringLiteral("orbrin.kept")), QVariant(QStringLiteral("current")));
    EXPECT_TRUE(stored->value(QStringLiteral("nsLowerCaseIsNotSystem")).toBool());
    EXPECT_FALSE(stored->contains(QStringLiteral("NSWindow Frame main")));
    EXPECT_FALSE(stored->contains(QStringLiteral("AppleLanguages")));
    EXPECT_FALSE(stored->contains(QStringLiteral("ApplePersistenceIgnoreState")));
    EXPECT_TRUE(marker());
}

// The first run sets the marker, and later runs stop at it even when the container has gained new
// files.
TEST_F(ContainerMigration, RunsOnceUnlessAskedAgain)
{
    writeFile(oldSupport(QStringLiteral("OrbrinSession/context.json")), "{}");
    EXPECT_EQ(run(), (Report {{QStringLiteral("OrbrinSession")}, 0}));

    writeFile(oldSupport(QStringLiteral("ORBRIN/Documents/doc-1.bin")), "doc one");
    writePreferences("<key>orbrin.theme</key><string>dark</string>");
    EXPECT_EQ(run(), Report {});
    EXPECT_FALSE(QFileInfo::exists(app(QStringLiteral("Documents"))));
    EXPECT_FALSE(openDefaults()->contains(QStringLiteral("orbrin.theme")));

    // Asking again gets past the marker but not past existing targets: Session is there from the
    // first run, so just Documents and the one key are reported.
    EXPECT_EQ(run(true), (Report {{QStringLiteral("ORBRIN/Documents")}, 1}));
}

// A target that exists is skipped as a whole, with no merging and no replacing, and the marker is
// set all the same.
TEST_F(ContainerMigration, LeavesAnExistingTargetUntouched)
{
    writeFile(oldSupport(QStringLiteral("ORBRIN/Documents/doc-1.bin")), "old doc");
    writeFile(oldSupport(QStringLiteral("OrbrinSession/context.json")), "{}");
    writeFile(app(QStringLiteral("Documents/doc-1.bin")), "new doc");
    // The link points nowhere, and QFileInfo::exists is false for such a link. It still has to
    // count as an existing target.
    ASSERT_TRUE(QFile::link(QStringLiteral("/nonexistent"), app(QStringLiteral("Session"))));

    EXPECT_EQ(run(), Report {});
    EXPECT_EQ(filesBelow(app(QStringLiteral("Documents"))), QStringList {QStringLiteral("doc-1.bin")});
    EXPECT_EQ(readFile(app(QStringLiteral("Documents/doc-1.bin"))), "new doc");
    EXPECT_TRUE(QFileInfo(app(QStringLiteral("Session"))).isSymLink());
    EXPECT_TRUE(marker());
}

// Unreadable preferences are treated like none: the report is empty, the marker is set and the app
// folder is not even created. nullopt means that no file is written, so the container does not
// exist either.
TEST_F(ContainerMigration, SetsTheMarkerWhenThereIsNothingToMove)
{
    const std::pair<const char*, std::optional<QByteArray>> cases[] = {
        {"no container at all", std::nullopt},
        {"preferences not a property list", QByteArray("garbage")},
        {"preferences truncated", QByteArray("bplist00\x01\x02")},
        {"preferences not a dictionary", QByteArray("<plist><array><string>a</string></array></plist>")},
    };
    for (const auto& [name, preferences] : cases) {
        SCOPED_TRACE(name);
        // Each row needs its own tree and settings, because the marker left by the row before
        // would end the run at once.
        QTemporaryDir fresh;
        container = OrbrinContainerMigration::containerDataURL(fresh.filePath(QStringLiteral("home")), bundleIdentifier);
        appFolder = fresh.filePath(QStringLiteral("app"));
        defaults = std::make_unique<QSettings>(fresh.filePath(QStringLiteral("defaults.ini")), QSettings::IniFormat);
        if (preferences)
            writeFile(preferencesFile(), *preferences);

        EXPECT_EQ(run(), Report {});
        // Asks defaults directly, since marker() would look into the fixture's own settings file
        // and not the one of this row.
        EXPECT_TRUE(defaults->value(QString::fromLatin1(OrbrinContainerMigration::defaultsKey)).toBool());
        EXPECT_EQ(defaults->allKeys(), QStringList {QString::fromLatin1(OrbrinContainerMigration::defaultsKey)});
        EXPECT_FALSE(QFileInfo::exists(appFolder));
    }
}

TEST_F(ContainerMigration, SkipsFoldersItCannotPlaceAndGoesOn)
{
    writeFile(oldSupport(QStringLiteral("ORBRIN/Documents/doc-1.bin")), "doc");
    writeFile(oldSupport(QStringLiteral("OrbrinSession/context.json")), "{}");
    writePreferences("<key>orbrin.theme</key><string>dark</string>");
    // The app folder lies below a path that is a plain file, so it cannot be created.
    appFolder = root.filePath(QStringLiteral("file/app"));
    writeFile(root.filePath(QStringLiteral("file")), "a file where a folder should be");

    // Neither folder is placed or reported, yet the preference is still copied. As the marker is
    // set too, a plain later run would not try the folders again.
    EXPECT_EQ(run(), (Report {{}, 1}));
    EXPECT_TRUE(marker());
}

TEST(OrbrinPaths, NamesFoldersInsideTheXDGDirectories)
{
    QTemporaryDir root;
    // qgetenv gives a null array for an unset variable and an empty one for a variable set to
    // nothing; the restoring step relies on that difference.
    const QByteArray savedData = qgetenv("XDG_DATA_HOME");
    const QByteArray savedCache = qgetenv("XDG_CACHE_HOME");
    qputenv("XDG_DATA_HOME", root.filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_CACHE_HOME", root.filePath(QStringLiteral("cache")).toUtf8());

    EXPECT_EQ(OrbrinPaths::applicationSupport(), root.filePath(QStringLiteral("data/ORBRIN")));
    EXPECT_EQ(OrbrinPaths::caches(), root.filePath(QStringLiteral("cache/ORBRIN")));
    EXPECT_EQ(OrbrinPaths::agentWorkspace(), root.filePath(QStringLiteral("data/ORBRIN/Agent/Workspace")));
    // Asking for the names must not create the folders.
    EXPECT_TRUE(QDir(root.path()).isEmpty());

    const auto restore = [](const char* name, const QByteArray& value) {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    };
    // The checks above use EXPECT, which carries on after a failure, so the environment is put
    // back for later tests in either case.
    restore("XDG_DATA_HOME", savedData);
    restore("XDG_CACHE_HOME", savedCache);
}
