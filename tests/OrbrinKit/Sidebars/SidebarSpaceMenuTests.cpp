/*
 * Checks which entries a space's context menu offers and how its favourite entry is worded.
 * SidebarSpaceMenu::entries builds the menu from a space id, an optional library and a flag for
 * the move actions. What it adds beyond the basic entries depends on finding the space's card in
 * the library, so the tests fill a fake backend first and load the library from it before asking
 * for the menu.
 */
#include "OrbrinKit/Sidebars/SidebarSpaceMenu.h"
#include "tests/OrbrinKit/Spaces/FakeSpacesBackend.h"
#include "tests/support/RunTask.h"

#include <QUuid>

#include <gtest/gtest.h>

namespace {

using SidebarSpaceMenu::Action;
using TestSupport::runTask;

// One row of the table. name becomes part of the test's name, so it must be unique and made of
// letters and digits. manage and favorite go onto the card, and have no effect unless the library
// is given and loaded.
struct MenuCase {
    const char* name;
    bool library;
    bool loaded;
    bool favorite;
    bool manage;
    bool shift;
    QList<Action> actions;
};

class SidebarSpaceMenuTest : public ::testing::TestWithParam<MenuCase> { };

TEST_P(SidebarSpaceMenuTest, EntriesFollowTheCardAndTheShiftAction)
{
    const MenuCase& c = GetParam();
    TestSupport::FakeSpacesBackend api;
    SpacesCard card;
    card.id = QStringLiteral("s1");
    card.favorite = c.favorite;
    card.manage = c.manage;
    api.library.spaces = {card};
    Workplace workplace;
    workplace.backend = api.backend;
    workplace.account.userId = QUuid::createUuid().toString();
    SpacesLibraryModel library(workplace);
    // An unloaded library exists but holds no card, which must give the same entries as having no
    // library.
    if (c.loaded)
        runTask(library.load());

    // The id has to equal the card's id for the card to be found. A null library is valid input.
    const auto entries = SidebarSpaceMenu::entries(QStringLiteral("s1"), c.library ? &library : nullptr, c.shift);
    QList<Action> actions;
    for (const auto& entry : entries)
        actions.append(entry.action);
    EXPECT_EQ(actions, c.actions);
    for (const auto& entry : entries) {
        // Dividers are the entries without a title; an action without one would fail here.
        EXPECT_EQ(entry.title.isEmpty(), entry.action == Action::divider);
        if (entry.action == Action::toggleFavorite) {
            // The favourite state is shown by filling the star; the icon's name stays the same in
            // both states.
            EXPECT_EQ(entry.filled, c.favorite);
            EXPECT_EQ(entry.icon, QStringLiteral("star"));
        } else {
            EXPECT_FALSE(entry.filled);
        }
    }
}

// Short names keep the table readable. Inside this namespace they hide global functions of the
// same name, such as div from the C library.
constexpr Action open = Action::open, tab = Action::openInNewTab, div = Action::divider, fav = Action::toggleFavorite,
                 copy = Action::copyLink, task = Action::newTask, settings = Action::settings, up = Action::moveUp,
                 down = Action::moveDown;

// The second row sets manage without loading the library, so settings stays away: that right is
// read from the card. Move up and down depend on the flag alone and bring their own divider, so
// they appear there even without a card.
INSTANTIATE_TEST_SUITE_P(Cases, SidebarSpaceMenuTest,
    ::testing::Values(
        MenuCase {"NoLibraryNoShift", false, false, false, false, false, {open, tab, div, task}},
        MenuCase {"LibraryNotLoadedWithShift", true, false, false, true, true, {open, tab, div, task, div, up, down}},
        MenuCase {"CardFound", true, true, false, false, false, {open, tab, div, fav, copy, div, task}},
        MenuCase {"ManagedFavouriteWithShift", true, true, true, true, true,
                  {open, tab, div, fav, copy, div, task, settings, div, up, down}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(SidebarSpaceMenuTexts, TheFavouriteTextFollowsTheLibraryNotTheEntry)
{
    TestSupport::FakeSpacesBackend api;
    SpacesCard card;
    card.id = QStringLiteral("s1");
    card.favorite = true;
    api.library.spaces = {card};
    Workplace workplace;
    workplace.backend = api.backend;
    workplace.account.userId = QUuid::createUuid().toString();
    SpacesLibraryModel library(workplace);
    runTask(library.load());
    // Builds the menu anew on each call, so the title reflects the library at that moment.
    const auto favourite = [&] {
        for (const auto& entry : SidebarSpaceMenu::entries(QStringLiteral("s1"), &library, false))
            if (entry.action == Action::toggleFavorite)
                return entry.title;
        return QString();
    };
    const QString marked = favourite();
    // A copy, because toggling changes the card inside the library while the call still needs the
    // state it started from.
    const SpacesCard shown = *library.space(QStringLiteral("s1"));
    runTask(library.toggleFavorite(shown));
    EXPECT_FALSE(library.space(QStringLiteral("s1"))->favorite);
    // The menu is asked for the same id again; the new wording can come only from the library's
    // changed card.
    EXPECT_NE(favourite(), marked);
}

} // namespace
