/*
 * Drives the spaces library model against a fake backend and checks what it requests, what it
 * shows and what it keeps after a failure. The fixture gives each test its own backend and a new
 * user id, and runTask runs an asynchronous call to its end before the checks. The change counter
 * in WorkChanges is shared by the whole process, so tests compare it with a value read earlier
 * instead of a fixed number.
 */
#include "OrbrinKit/Spaces/SpacesLibraryModel.h"
#include "OrbrinKit/Workplace/WorkChanges.h"
#include "tests/OrbrinKit/Spaces/FakeSpacesBackend.h"
#include "tests/support/RunTask.h"

#include <QUuid>

#include <gtest/gtest.h>

namespace {

using TestSupport::runTask;

const QString libraryPath = QStringLiteral("/api/mobile/v1/spaces/app");
const QString favoritesPath = QStringLiteral("/rest/v1/favorites");

// The id doubles as the name and, with a suffix, as the slug: "s1" gives the slug "s1-web", which
// the web link test relies on.
SpacesCard card(const char* id, bool favorite = false)
{
    SpacesCard c;
    c.id = QString::fromLatin1(id);
    c.name = QString::fromLatin1(id);
    c.orgSlug = QStringLiteral("acme");
    c.slug = QString::fromLatin1(id) + QStringLiteral("-web");
    c.favorite = favorite;
    return c;
}

class SpacesLibraryModelTest : public ::testing::Test {
protected:
    SpacesLibraryModelTest()
    {
        workplace.backend = api.backend;
        // A person of their own: the library cache lives as long as the process.
        workplace.account.userId = QUuid::createUuid().toString(QUuid::WithoutBraces);
        workplace.org.id = QStringLiteral("o1");
        workplace.org.slug = QStringLiteral("acme");
        api.library.spaces = {card("s1"), card("s2", true)};
    }

    // Declared ahead of workplace, so it is destroyed after the workplace that refers to its
    // backend.
    TestSupport::FakeSpacesBackend api;
    Workplace workplace;
};

TEST_F(SpacesLibraryModelTest, LoadPostsTheOrganisationSlugAndKeepsTheLibrary)
{
    SpacesLibraryModel model(workplace);
    EXPECT_FALSE(model.loaded());
    runTask(model.load());
    ASSERT_EQ(api.count(libraryPath), 1);
    EXPECT_EQ(api.requests(libraryPath)[0].json().object().value("orgSlug").toString(), QStringLiteral("acme"));
    EXPECT_TRUE(model.loaded());
    EXPECT_EQ(model.activeSpaces().size(), 2);
    EXPECT_EQ(model.seenChanges(), WorkChanges::shared().version());
}

TEST_F(SpacesLibraryModelTest, AFailedLoadKeepsTheLastLibraryAndLoadedFollowsIt)
{
    api.failLibrary = true;
    SpacesLibraryModel first(workplace);
    runTask(first.load());
    EXPECT_FALSE(first.loaded());
    EXPECT_TRUE(first.error().has_value());
    EXPECT_FALSE(first.library());

    api.failLibrary = false;
    runTask(first.load());
    EXPECT_TRUE(first.loaded());
    // A load does not clear the error; the views do.
    EXPECT_TRUE(first.error().has_value());

    api.failLibrary = true;
    // The server's list is emptied too, so the two active spaces seen after this load can only be
    // the ones the model kept.
    api.library.spaces.clear();
    runTask(first.load());
    EXPECT_TRUE(first.loaded());
    EXPECT_EQ(first.activeSpaces().size(), 2);
}

TEST_F(SpacesLibraryModelTest, ANewInstanceStartsFromTheCachedLibraryButNotLoaded)
{
    SpacesLibraryModel first(workplace);
    runTask(first.load());

    SpacesLibraryModel second(workplace);
    ASSERT_TRUE(second.library());
    EXPECT_EQ(second.activeSpaces().size(), 2);
    EXPECT_FALSE(second.loaded());
    // The second model has a cached library but has not loaded, so even a moved counter makes its
    // refresh send nothing; the one request counted is the first model's.
    WorkChanges::shared().bump();
    runTask(second.refreshIfNeeded());
    EXPECT_EQ(api.count(libraryPath), 1);

    // Same user, other organisation: the cached library must not be found under "o2".
    Workplace other = workplace;
    other.org.id = QStringLiteral("o2");
    EXPECT_FALSE(SpacesLibraryModel(other).library());
}

TEST_F(SpacesLibraryModelTest, RefreshLoadsOnlyAfterTheCounterMoved)
{
    SpacesLibraryModel model(workplace);
    runTask(model.load());
    runTask(model.refreshIfNeeded());
    EXPECT_EQ(api.count(libraryPath), 1);
    WorkChanges::shared().bump();
    runTask(model.refreshIfNeeded());
    EXPECT_EQ(api.count(libraryPath), 2);
}

TEST_F(SpacesLibraryModelTest, ToggleFlipsAtOnceAndTheOwnChangeCausesNoReload)
{
    SpacesLibraryModel model(workplace);
    runTask(model.load());
    QList<bool> seen;
    // Records the flag at each notification, so the first entry shows whether observers already
    // saw the flipped value when they were first told.
    QObject::connect(&model, &SpacesLibraryModel::changed, [&] { seen.append(model.space(QStringLiteral("s1"))->favorite); });
    const qint64 before = WorkChanges::shared().version();
    const SpacesCard shown = *model.space(QStringLiteral("s1"));
    runTask(model.toggleFavorite(shown));
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_TRUE(seen.front());
    EXPECT_TRUE(model.space(QStringLiteral("s1"))->favorite);
    EXPECT_EQ(WorkChanges::shared().version(), before + 1);
    // The model counts its own bump as seen. If it did not, the refresh below would find the
    // counter moved and load again.
    EXPECT_EQ(model.seenChanges(), before + 1);
    EXPECT_FALSE(model.error());
    // The look-up found no mark, so a row was inserted.
    const auto writes = api.requests(favoritesPath);
    ASSERT_FALSE(writes.isEmpty());
    EXPECT_EQ(writes.back().method, QByteArray("POST"));
    EXPECT_EQ(writes.back().json().object().value("workspace_id").toString(), QStringLiteral("s1"));
    EXPECT_EQ(writes.back().json().object().value("user_id").toString(), workplace.account.userId);

    runTask(model.refreshIfNeeded());
    EXPECT_EQ(api.count(libraryPath), 1);
    // The cache keeps the answer of the load.
    EXPECT_FALSE(SpacesLibraryModel(workplace).space(QStringLiteral("s1"))->favorite);
}

TEST_F(SpacesLibraryModelTest, AFailedToggleRestoresThePassedFlagAndKeepsTheError)
{
    SpacesLibraryModel model(workplace);
    runTask(model.load());
    api.failFavorites = true;
    const qint64 before = WorkChanges::shared().version();
    const SpacesCard passed = *model.space(QStringLiteral("s2"));
    runTask(model.toggleFavorite(passed));
    EXPECT_TRUE(model.space(QStringLiteral("s2"))->favorite);
    EXPECT_TRUE(model.error().has_value());
    EXPECT_EQ(WorkChanges::shared().version(), before);

    // The restore uses the flag of the passed card, on the library as it is now.
    SpacesCard stale = passed;
    // The library holds true for s2 and the stale card says false, so the failed toggle must leave
    // false, the passed flag, and not the value the library had.
    stale.favorite = false;
    // Cleared so that the error checked below can only come from the second toggle.
    model.setError(std::nullopt);
    runTask(model.toggleFavorite(stale));
    EXPECT_FALSE(model.space(QStringLiteral("s2"))->favorite);
    EXPECT_TRUE(model.error().has_value());
}

TEST_F(SpacesLibraryModelTest, ACardOutsideTheLibrarySendsNothing)
{
    SpacesLibraryModel model(workplace);
    // Nothing is loaded or cached for this new user yet, so even "s1" is not in the library. The
    // count of zero at the end also rules out a look-up request.
    const SpacesCard known = card("s1");
    runTask(model.toggleFavorite(known));
    runTask(model.load());
    const SpacesCard unknown = card("elsewhere");
    runTask(model.toggleFavorite(unknown));
    EXPECT_EQ(api.count(favoritesPath), 0);
}

TEST_F(SpacesLibraryModelTest, WebLinkIsTheAppAddressWithOrgSlugAndSpaceSlug)
{
    SpacesLibraryModel model(workplace);
    QString base = api.backend->config().appURL.toString();
    // The configured address may or may not end in a slash; the expected link has exactly one
    // before "acme".
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    EXPECT_EQ(model.webLink(card("s1"))->toString(), base + QStringLiteral("acme/w/s1-web"));
}

} // namespace
