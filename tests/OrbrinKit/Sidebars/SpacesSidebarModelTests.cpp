/*
 * Checks how the spaces sidebar turns its data into shelves, grouped entries, search results and a
 * route for Return. The fixture fills a workplace and the records of a fake server, and the
 * sidebar model reads a library model that starts out unloaded. Until appear() or load() has run,
 * the entries come from the session's spaces in the workplace; afterwards they come from the
 * loaded cards. A change to the server's records therefore shows only after another load.
 */
#include "OrbrinKit/Sidebars/SpacesSidebarModel.h"
#include "tests/OrbrinKit/Sidebars/FakeSidebarNavigation.h"
#include "tests/OrbrinKit/Spaces/FakeSpacesBackend.h"
#include "tests/support/RunTask.h"

#include <QUuid>

#include <gtest/gtest.h>

namespace {

using TestSupport::runTask;
using Shelf = SpacesSidebarModel::Shelf;

const QString libraryPath = QStringLiteral("/api/mobile/v1/spaces/app");

// The name is read as UTF-8 because a card here is called "Tým"; the ids are plain ASCII.
SpacesCard card(const char* id, const char* name, SpaceKind kind)
{
    SpacesCard c;
    c.id = QString::fromLatin1(id);
    c.name = QString::fromUtf8(name);
    c.kind = kind;
    return c;
}

// Collects route ids rather than displayed titles, so the expectations do not depend on the
// wording of a shelf.
QStringList namesOf(const QList<Shelf>& shelves)
{
    QStringList out;
    for (const auto& s : shelves)
        out.append(s.route.id);
    return out;
}

QStringList idsOf(const QList<SidebarSpaceEntry>& entries)
{
    QStringList out;
    for (const auto& e : entries)
        out.append(e.id);
    return out;
}

// The six cards are chosen so that the shelf counts can be told apart: one active project, one
// card with a guest, one archived card and two favourites, of which one is archived.
class SpacesSidebarModelTest : public ::testing::Test {
protected:
    SpacesSidebarModelTest()
    {
        // A person of their own: the library cache is shared by the process.
        workplace.account.userId = QUuid::createUuid().toString(QUuid::WithoutBraces);
        workplace.backend = api.backend;
        workplace.org.id = QStringLiteral("o1");
        workplace.org.name = QStringLiteral("Acme");
        // These session spaces, "web" and "intranet", share no id with the library cards, so a
        // test can tell from the ids which source the entries came from.
        for (const char* name : {"Web", "Intranet"}) {
            Space space;
            space.id = QString::fromLatin1(name).toLower();
            space.orgId = QStringLiteral("o1");
            space.name = QString::fromLatin1(name);
            workplace.account.spaces.append(space);
        }

        // The only card with an active project and the only one with a guest, so it alone makes up
        // the projects count and the shared count.
        auto zeta = card("zeta", "Zeta", SpaceKind::client);
        zeta.client = QStringLiteral("Globex");
        zeta.guests = {SpacesPerson {}};
        zeta.project = SpacesProject {};
        zeta.project->status = QStringLiteral("active");
        // Together with "Alpha 2" this name tests number-aware sorting. The completed project here
        // and the cancelled one there must stay out of the projects count.
        auto alpha = card("alpha10", "alpha 10", SpaceKind::client);
        alpha.favorite = true;
        alpha.project = SpacesProject {};
        alpha.project->status = QStringLiteral("completed");
        auto alpha2 = card("alpha2", "Alpha 2", SpaceKind::client);
        alpha2.project = SpacesProject {};
        alpha2.project->status = QStringLiteral("cancelled");
        auto team = card("team", "Tým", SpaceKind::internal);
        team.unread = true;
        // Both archived and a favourite: it belongs to the archived item and must not raise the
        // count of favourites.
        auto old = card("old", "Old", SpaceKind::client);
        old.archivedAt = QStringLiteral("2026-01-01");
        old.favorite = true;
        auto mine = card("mine", "Moje", SpaceKind::personal);
        // The order matters. The cards are deliberately unsorted with "zeta" first, which the
        // Return test relies on, and another test reaches "team" and "old" by the indexes 3 and 4.
        source.library.spaces = {zeta, alpha, alpha2, team, old, mine};
        source.library.favoriteItems = 3;
        source.library.templates = {SpacesTemplate {}, SpacesTemplate {}};
        // Comes last so that the library model is built from a workplace that already has its
        // backend, person and organisation.
        library.emplace(workplace);
    }

    // Each call builds a new sidebar over the same library and navigation, so a library loaded
    // earlier stays loaded for the next sidebar. The returned model points into the fixture and
    // must not outlive it.
    std::unique_ptr<SpacesSidebarModel> sidebar()
    {
        return std::make_unique<SpacesSidebarModel>(workplace, &*library, &navigation);
    }

    // Declared before the library so that it is destroyed after it, since members go in reverse
    // order.
    TestSupport::FakeSpacesBackend api;
    // A second name for the same fake: tests write "source" when they set records and "api" when
    // they count requests.
    TestSupport::FakeSpacesBackend& source = api;
    Workplace workplace;
    std::optional<SpacesLibraryModel> library;
    FakeSidebarNavigation navigation;
};

// Nothing is loaded in this test, so only the session can decide what shows. Being staff in one
// session space is enough to add the shared and templates shelves, but the archived item stays
// away until there are loaded cards.
TEST_F(SpacesSidebarModelTest, BeforeTheLibraryLoadsTheSessionSpacesShowWithoutCounts)
{
    auto model = sidebar();
    EXPECT_EQ(idsOf(model->entries({})), (QStringList {"web", "intranet"}));
    EXPECT_EQ(namesOf(model->shelves({})), (QStringList {"spaces", "projects", "shelf.recent", "shelf.favorites"}));
    for (const auto& shelf : model->shelves({}))
        EXPECT_EQ(shelf.count, std::nullopt);
    EXPECT_FALSE(model->showsNewSpace({}));
    EXPECT_FALSE(model->archivedItem({}));

    workplace.account.spaces[1].isStaff = true;
    model = sidebar();
    EXPECT_EQ(namesOf(model->shelves({})),
              (QStringList {"spaces", "projects", "shelf.recent", "shelf.favorites", "shelf.shared", "shelf.templates"}));
    EXPECT_FALSE(model->archivedItem({}));
}

TEST_F(SpacesSidebarModelTest, CountsOnceLoaded)
{
    source.library.canCreate = true;
    auto model = sidebar();
    runTask(model->appear());
    ASSERT_TRUE(library->loaded());
    QHash<QString, std::optional<int>> counts;
    for (const auto& shelf : model->shelves({}))
        counts.insert(shelf.route.id, shelf.count);
    // Six cards less the archived one.
    EXPECT_EQ(counts.value(QStringLiteral("spaces")), 5);
    EXPECT_EQ(counts.value(QStringLiteral("projects")), 1);
    EXPECT_EQ(counts.value(QStringLiteral("shelf.recent")), std::nullopt);
    // The 3 favourite items the server reports plus one favourite card, "alpha10". The archived
    // favourite is left out; with it the count would be 5.
    EXPECT_EQ(counts.value(QStringLiteral("shelf.favorites")), 4);
    EXPECT_EQ(counts.value(QStringLiteral("shelf.shared")), 1);
    EXPECT_EQ(counts.value(QStringLiteral("shelf.templates")), 2);
    EXPECT_TRUE(model->showsNewSpace({}));
    ASSERT_TRUE(model->archivedItem({}));
    EXPECT_EQ(model->archivedItem({})->count, 1);
    EXPECT_EQ(model->archivedItem({})->route, SidebarRoute::spacesShelf(QStringLiteral("archived")));

    // A second appearance must reuse the loaded library, so the server still has seen a single
    // request for it.
    runTask(model->appear());
    EXPECT_EQ(api.count(libraryPath), 1);
}

// Once the library is loaded, its own rights replace the session's: the staff flag set here would
// have shown six shelves before the load, but shows four after it.
TEST_F(SpacesSidebarModelTest, WithoutManagingNoStaffShelvesNorArchivedItem)
{
    workplace.account.spaces[0].isStaff = true;
    auto model = sidebar();
    runTask(model->appear());
    EXPECT_EQ(namesOf(model->shelves({})), (QStringList {"spaces", "projects", "shelf.recent", "shelf.favorites"}));
    EXPECT_FALSE(model->archivedItem({}));
    EXPECT_FALSE(model->showsNewSpace({}));

    // Managing a single card brings the two extra shelves back. Index 4 is "old", the only
    // archived card, so its removal shows that the right to manage alone does not produce an
    // archived item.
    source.library.spaces[3].manage = true;
    source.library.spaces.removeAt(4);
    runTask(library->load());
    EXPECT_EQ(model->shelves({}).size(), 6);
    EXPECT_FALSE(model->archivedItem({}));
}

TEST_F(SpacesSidebarModelTest, GroupsByKindSortedByName)
{
    auto model = sidebar();
    runTask(model->appear());
    const auto groups = model->groups({});
    ASSERT_EQ(groups.size(), 3);
    EXPECT_EQ(groups[0].kind, SpaceKind::client);
    // "zeta" after both others shows that case is ignored, and 2 before 10 shows that digits
    // compare as numbers. The archived client card "old" is in no group.
    EXPECT_EQ(idsOf(groups[0].entries), (QStringList {"alpha2", "alpha10", "zeta"}));
    EXPECT_EQ(idsOf(groups[1].entries), QStringList {"team"});
    EXPECT_TRUE(groups[1].entries[0].unread);
    EXPECT_EQ(idsOf(groups[2].entries), QStringList {"mine"});
    EXPECT_FALSE(groups[0].title.isEmpty());
}

// One search text with all it should leave visible. "spaces" lists the ids across the groups in
// display order, and "bottom" stands for both the new-space button and the archived item, which
// appear and vanish together here.
struct QueryCase {
    const char* name;
    const char* query;
    QStringList shelves;
    QStringList spaces;
    bool noMatch;
    bool bottom;
};

class SpacesSidebarQueryTest : public SpacesSidebarModelTest, public ::testing::WithParamInterface<QueryCase> { };

TEST_P(SpacesSidebarQueryTest, FiltersShelvesAndSpaces)
{
    const auto& c = GetParam();
    // Creating must be allowed, or the new-space button and the archived item would be absent for
    // the blank query too.
    source.library.canCreate = true;
    auto model = sidebar();
    runTask(model->appear());
    const QString q = QString::fromUtf8(c.query);
    EXPECT_EQ(namesOf(model->shelves(q)), c.shelves);
    QStringList grouped;
    for (const auto& g : model->groups(q))
        grouped += idsOf(g.entries);
    EXPECT_EQ(grouped, c.spaces);
    EXPECT_EQ(model->showsNoMatch(q), c.noMatch);
    EXPECT_EQ(model->showsNewSpace(q), c.bottom);
    EXPECT_EQ(model->archivedItem(q).has_value(), c.bottom);
}

// Blank text counts as no query and keeps everything. Any real query hides the bottom items, even
// when it matches. "proj" finds a shelf but no space, which is still a match, so the no-match
// notice needs both lists empty. "globex" finds "zeta" through its client, not its name.
INSTANTIATE_TEST_SUITE_P(Cases, SpacesSidebarQueryTest,
    ::testing::Values(
        QueryCase {"WhitespaceIsEmpty", " \n ",
                   {"spaces", "projects", "shelf.recent", "shelf.favorites", "shelf.shared", "shelf.templates"},
                   {"alpha2", "alpha10", "zeta", "team", "mine"}, false, true},
        QueryCase {"ShelfOnly", "proj", {"projects"}, {}, false, false},
        QueryCase {"Nothing", "qqq", {}, {}, true, false},
        QueryCase {"ClientName", "globex", {}, {"zeta"}, false, false},
        QueryCase {"DiacriticInsensitive", "tym", {}, {"team"}, false, false}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// Return opens spaces, not shelves: "proj" matches only a shelf and gives no route. For "a" the
// sorted list would start with "alpha2", but the library's own order starts with "zeta", whose
// name also contains the letter.
TEST_F(SpacesSidebarModelTest, ReturnOpensTheFirstMatchInSourceOrder)
{
    auto model = sidebar();
    runTask(model->appear());
    EXPECT_EQ(model->submit(QStringLiteral("proj")), std::nullopt);
    EXPECT_EQ(model->submit(QStringLiteral("a")), SidebarRoute::space(QStringLiteral("zeta")));
    EXPECT_EQ(model->submit({}), SidebarRoute::space(QStringLiteral("zeta")));
}

TEST_F(SpacesSidebarModelTest, SelectedShelfFillsOnlyIconsWithAFilledVariant)
{
    auto model = sidebar();
    navigation.route = SidebarRoute::projects();
    const auto shelves = model->shelves({});
    EXPECT_TRUE(shelves[1].filled);
    EXPECT_FALSE(shelves[0].filled);
    // The first shelf stays unfilled on the library route as well, unlike the projects shelf on
    // its own route.
    navigation.route = SidebarRoute::spacesLibrary();
    EXPECT_FALSE(model->shelves({})[0].filled);
}

// After a failure the error and the loaded state hold at the same time. Five entries are the
// unarchived cards; falling back to the session would give two.
TEST_F(SpacesSidebarModelTest, FailedLoadKeepsTheLastLibrary)
{
    auto model = sidebar();
    runTask(library->load());
    source.failLibrary = true;
    runTask(library->load());
    EXPECT_TRUE(library->error());
    EXPECT_TRUE(library->loaded());
    EXPECT_EQ(model->entries({}).size(), 5);
}

// Equality has to cover the visit time and the unread mark. An entry that differs only in one of
// them must not pass for unchanged.
TEST(SidebarSpaceEntryTest, EntriesDifferingInAnyFieldDiffer)
{
    auto c = card("a", "A", SpaceKind::client);
    const auto base = SidebarSpaceEntry::fromCard(c);
    c.visitedAt = QStringLiteral("2026-12-01");
    EXPECT_NE(SidebarSpaceEntry::fromCard(c), base);
    c = card("a", "A", SpaceKind::client);
    c.unread = true;
    EXPECT_NE(SidebarSpaceEntry::fromCard(c), base);
}

} // namespace
