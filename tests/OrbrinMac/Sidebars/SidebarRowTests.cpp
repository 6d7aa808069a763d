/*
 * Checks the sidebar row in two parts: how it looks for given options, and how it answers drops.
 * The first part builds rows or calls the free helper functions and compares count text, marks,
 * fills, heights and icon names. The second part feeds drag text to handleDrop at a chosen height
 * and compares what the row's reorder callback recorded.
 */
#include "OrbrinMac/Design/DesignTheme.h"
#include "OrbrinMac/Sidebars/SidebarRow.h"

#include <QAccessible>
#include <QMimeData>
#include <QSettings>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using P = SidebarDropPlace;
using List = SidebarDragPayload::List;

TEST(SidebarRow, CountsAndMarks)
{
    // The pairs sit on both sides of each limit: zero and below give no text, 99 is the last exact
    // number, and 100 upwards becomes "99+".
    const std::pair<int, const char*> counts[] {{-3, ""}, {0, ""}, {1, "1"}, {99, "99"}, {100, "99+"}, {5000, "99+"}};
    for (const auto& [count, text] : counts)
        EXPECT_EQ(sidebarCountText(count), QString::fromLatin1(text)) << count;
    SidebarRow marked({.title = QStringLiteral("Chat"), .icon = QStringLiteral("messageCircle"), .count = 7,
                       .mark = SidebarMark::unread});
    EXPECT_TRUE(marked.markShown());
    // The row was given a count of 7 as well, so the mark takes the place of the number.
    EXPECT_TRUE(marked.countText().isEmpty());
}

TEST(SidebarRow, UnreadDotFollowsThePersonalAccent)
{
    DesignTheme& theme = DesignTheme::shared();
    // The accent belongs to the shared theme, so it is remembered here and put back at the end for
    // the tests that follow.
    const Accent before = theme.accent();
    theme.setAccent(Accent::magenta);
    // The row dies when the lambda returns, so the style sheet is handed out as a string. A row
    // without a dot gives an empty string, which fails the contains checks instead of crashing.
    const auto dotStyle = [](SidebarMark mark) {
        SidebarRow row({.title = QStringLiteral("Chat"), .mark = mark});
        QWidget* dot = row.findChild<QWidget*>(QStringLiteral("mark"));
        return dot ? dot->styleSheet() : QString();
    };
    EXPECT_TRUE(dotStyle(SidebarMark::unread).contains(theme.personalAccent().name())) << dotStyle(SidebarMark::unread).toStdString();
    EXPECT_TRUE(dotStyle(SidebarMark::caution).contains(Colors::named(u"Caution").name()));
    theme.setAccent(before);
}

TEST(SidebarRow, SelectedRowCarriesTheSelectedState)
{
    for (const bool selected : {true, false}) {
        SidebarRow row({.title = QStringLiteral("Home"), .selected = selected});
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&row);
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->role(), QAccessible::Button);
        EXPECT_EQ(bool(accessible->state().selected), selected);
        EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Home"));
    }
}

TEST(SidebarRow, BackgroundFill)
{
    struct Case {
        bool selected, hovering, contrast;
        const char* fill;
    };
    // Selection wins over hovering and contrast. Contrast alone gives no fill; it only turns the
    // hover fill from FillHover into FillCurrent.
    const Case cases[] {
        {true, false, false, "FillCurrent"}, {true, true, true, "FillCurrent"}, {false, false, true, ""},
        {false, true, true, "FillCurrent"}, {false, true, false, "FillHover"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sidebarRowFill(c.selected, c.hovering, c.contrast), QString::fromLatin1(c.fill))
            << c.selected << c.hovering << c.contrast;
}

TEST(SidebarRow, DensityComesFromTheDefaults)
{
    QTemporaryDir dir;
    QSettings defaults(dir.filePath(QStringLiteral("d.ini")), QSettings::IniFormat);
    EXPECT_EQ(storedInterfaceDensity(nullptr), InterfaceDensity::comfortable);
    EXPECT_EQ(storedInterfaceDensity(&defaults), InterfaceDensity::comfortable);
    defaults.setValue(QString::fromLatin1(interfaceDensityKey), QStringLiteral("compact"));
    EXPECT_EQ(storedInterfaceDensity(&defaults), InterfaceDensity::compact);
    // A stored word that is not a known density falls back to comfortable, as a missing value and
    // missing settings do.
    defaults.setValue(QString::fromLatin1(interfaceDensityKey), QStringLiteral("dense"));
    EXPECT_EQ(storedInterfaceDensity(&defaults), InterfaceDensity::comfortable);
}

TEST(SidebarRow, HeightsAndFilledIcons)
{
    // The second argument lowers a compact row from 30 at 0 to 28 at 1, while a comfortable row
    // keeps 36 even at 3.
    EXPECT_EQ(sidebarRowHeight(InterfaceDensity::comfortable, 3), 36);
    EXPECT_EQ(sidebarRowHeight(InterfaceDensity::compact, 0), 30);
    EXPECT_EQ(sidebarRowHeight(InterfaceDensity::compact, 1), 28);
    SidebarRow doc({.title = QStringLiteral("Doc"), .icon = QStringLiteral("fileText"), .selected = true});
    // Both rows are selected, yet only fileText gets the filled variant, so selection alone does
    // not decide the icon.
    EXPECT_TRUE(doc.iconAsset().endsWith(QLatin1String(".fill")));
    SidebarRow list({.title = QStringLiteral("List"), .icon = QStringLiteral("listChecks"), .selected = true});
    EXPECT_FALSE(list.iconAsset().endsWith(QLatin1String(".fill")));
    SidebarRow folder({.title = QStringLiteral("F"), .icon = QStringLiteral("folder"), .expanded = true});
    ASSERT_NE(folder.expandButton(), nullptr);
    EXPECT_EQ(folder.expandButton()->size(), QSize(28, 28));
}

// One call of the reorder callback, with a defaulted comparison so that a whole sequence of drops
// can be compared at once.
struct Drop {
    List list;
    QString id;
    P place;
    bool operator==(const Drop&) const = default;
};

class SidebarRowDrop : public ::testing::Test {
protected:
    // Builds a row with the id "target" in the item list; canHold says whether drops may land
    // inside it. The callback holds the fixture's this pointer, so a row must not outlive the
    // fixture.
    std::unique_ptr<SidebarRow> row(bool canHold, InterfaceDensity density)
    {
        auto r = std::make_unique<SidebarRow>(SidebarRow::Options {.title = QStringLiteral("Target"), .density = density});
        r->setReorder({List::item, QStringLiteral("target")}, canHold, [this](const SidebarDragPayload& p, P place) {
            drops.push_back({p.list, p.id, place});
            return true;
        });
        return r;
    }
    std::vector<Drop> drops;
};

// The rows are never shown or resized, so the places come from the nominal heights of 30 and 36. A
// plain row splits in half: 10 is before, 15 is already after. Rows that can hold others have a
// middle zone, so 10 is into for both heights, and 40, past the bottom of 36, still counts as
// after. The id "a:b" shows that a colon inside an id survives parsing.
TEST_F(SidebarRowDrop, PlacesByNominalHeight)
{
    auto plain = row(false, InterfaceDensity::compact);
    auto folder = row(true, InterfaceDensity::compact);
    auto comfortable = row(true, InterfaceDensity::comfortable);
    QMimeData payload;
    payload.setText(QStringLiteral("sidebar:item:a:b"));
    EXPECT_TRUE(plain->handleDrop(payload, 10));
    EXPECT_TRUE(folder->handleDrop(payload, 10));
    EXPECT_TRUE(comfortable->handleDrop(payload, 10));
    EXPECT_TRUE(plain->handleDrop(payload, 15));
    EXPECT_TRUE(comfortable->handleDrop(payload, 40));
    EXPECT_EQ(drops, (std::vector<Drop> {{List::item, QStringLiteral("a:b"), P::before}, {List::item, QStringLiteral("a:b"), P::into},
                                         {List::item, QStringLiteral("a:b"), P::into}, {List::item, QStringLiteral("a:b"), P::after},
                                         {List::item, QStringLiteral("a:b"), P::after}}));
}

TEST_F(SidebarRowDrop, RefusesForeignSelfAndOtherLists)
{
    auto target = row(true, InterfaceDensity::comfortable);
    // In order: the row's own id, an item of another list, text that is no payload, and a payload
    // with an empty id. At 18, the middle of 36, a valid item would land inside the row.
    for (const char* text : {"sidebar:item:target", "sidebar:favorite:x", "hello world", "sidebar:item:"}) {
        QMimeData data;
        data.setText(QString::fromLatin1(text));
        EXPECT_FALSE(target->handleDrop(data, 18)) << text;
    }
    EXPECT_TRUE(drops.empty());
    // The first line that parses decides.
    QMimeData lines;
    lines.setText(QStringLiteral("noise\nsidebar:item:first\nsidebar:item:second"));
    EXPECT_TRUE(target->handleDrop(lines, 18));
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0].id, QStringLiteral("first"));
    // A row's own drag data is its payload text.
    std::unique_ptr<QMimeData> own(target->dragData());
    EXPECT_EQ(own->text(), QStringLiteral("sidebar:item:target"));
}

} // namespace
