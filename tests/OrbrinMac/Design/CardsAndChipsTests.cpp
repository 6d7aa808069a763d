/*
 * Checks the building blocks of cards, chips and headings: grid arithmetic, the optional parts a
 * widget creates from its options, and the fallbacks for missing names and colours. Layout is
 * tested twice, first as plain numbers from cardRowFrames and then as the geometry CardRow gives
 * real child widgets. The optional parts are probed through accessors that return null when the
 * part was not built. The tests whose fonts follow the stored text size run on the settings
 * fixture, so the preference they write stays inside the test.
 */
#include "OrbrinMac/Design/Cards.h"
#include "OrbrinMac/Design/Chips.h"
#include "OrbrinMac/Design/PageHead.h"

#include "tests/OrbrinMac/Design/DesignTestSupport.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

TEST(CardRowLayout, ColumnGridWidthsAndPositions)
{
    // Three columns leave two gaps, so one column is (976 - 2 * 16) / 3 = 314.667 wide. A span of
    // 2 also covers the gap it bridges: 2 * 314.667 + 16 = 645.333, and the next card starts 16
    // further on, at 661.333.
    const auto frames = cardRowFrames(3, {2, 1}, 16, 976, 2);
    ASSERT_EQ(frames.size(), 2);
    EXPECT_NEAR(frames[0].width, 645.333, 1e-3);
    EXPECT_NEAR(frames[1].width, 314.667, 1e-3);
    EXPECT_NEAR(frames[1].x, 661.333, 1e-3);
    // The smaller of the number of spans and the number of cards decides how many frames come
    // back: three spans with two cards give 2, and so do two spans with three cards.
    EXPECT_EQ(cardRowFrames(3, {1, 1, 1}, 16, 976, 2).size(), 2);
    EXPECT_EQ(cardRowFrames(3, {1, 1}, 16, 976, 3).size(), 2);
    // A card spanning the full grid gets the whole width back: 2 * 242 + 16 = 500.
    EXPECT_EQ(cardRowFrames(2, {2}, 16, 500, 1).front().width, 500);
}

TEST(CardRowLayout, CardsTakeTheRowHeightAndSurplusCardsAreLeftOut)
{
    QWidget row;
    auto* layout = new CardRow(3, {2, 1}, 16, &row);
    auto* tall = new QWidget;
    tall->setMinimumHeight(200);
    auto* low = new QWidget;
    low->setMinimumHeight(50);
    // The third widget has no span of its own. A new QWidget starts with a non-empty default size,
    // so the empty geometry expected below must be set by the layout.
    auto* extra = new QWidget;
    layout->addWidget(tall);
    layout->addWidget(low);
    layout->addWidget(extra);
    EXPECT_EQ(layout->sizeHint().width(), 1000);
    layout->setGeometry(QRect(0, 0, 976, 200));
    // The fractional frames become whole pixels here: 645.333 turns into 645 and 661.333 into 661.
    EXPECT_EQ(tall->geometry(), QRect(0, 0, 645, 200));
    EXPECT_EQ(low->geometry().height(), 200);
    EXPECT_EQ(low->geometry().x(), 661);
    EXPECT_TRUE(extra->geometry().isEmpty());
}

TEST(CardParts, HeaderAndRows)
{
    // A count of zero is still a count and gets its label; only a header without the count field,
    // like the second one below, has none.
    CardHeader bare(QStringLiteral("Tasks"), {.count = 0, .action = QStringLiteral("All")});
    ASSERT_NE(bare.countLabel(), nullptr);
    EXPECT_EQ(bare.countLabel()->text(), "0");
    EXPECT_EQ(bare.actionButton(), nullptr); // an action without onAction shows nothing
    EXPECT_EQ(bare.addButton(), nullptr);
    CardHeader full(QStringLiteral("Tasks"), {.action = QStringLiteral("All"), .onAction = [] {}, .onAdd = [] {}});
    EXPECT_NE(full.actionButton(), nullptr);
    EXPECT_NE(full.addButton(), nullptr);
    EXPECT_EQ(full.countLabel(), nullptr);

    // Dividers sit between rows, so n rows have n - 1 of them, and an empty list must give 0
    // rather than -1.
    EXPECT_EQ(CardRows({new QLabel("a")}).dividerCount(), 0);
    EXPECT_EQ(CardRows({new QLabel("a"), new QLabel("b"), new QLabel("c")}).dividerCount(), 2);
    EXPECT_EQ(CardRows({}).dividerCount(), 0);
}

// Trimming covers tabs, the no-break space and the em space but not line breaks, so a name of "\n"
// survives as it is. QString::trimmed() would strip that newline and turn the last case into the
// category's text. A name that is absent, empty or blank after trimming falls back to the
// category.
TEST(TaskStatusNames, DisplayNameTrimsSpacesAndFallsBackToTheCategory)
{
    const std::vector<std::pair<TaskStatusDef, QString>> cases {
        {makeStatus(QStringLiteral("  Review \t"), std::nullopt, TaskCategory::open), "Review"},
        {makeStatus(QString::fromUtf8("\u00a0Ready\u2003"), std::nullopt, TaskCategory::open), "Ready"},
        {makeStatus(QString(), std::nullopt, TaskCategory::blocked), TaskStatusTexts::categoryBlocked()},
        {makeStatus(QStringLiteral("   "), std::nullopt, TaskCategory::blocked), TaskStatusTexts::categoryBlocked()},
        {makeStatus(std::nullopt, std::nullopt, TaskCategory::blocked), TaskStatusTexts::categoryBlocked()},
        {makeStatus(std::nullopt, std::nullopt, TaskCategory::inProgress), TaskStatusTexts::milestonesCurrent()},
        {makeStatus(std::nullopt, std::nullopt, TaskCategory::done), TaskStatusTexts::taskCompleted()},
        {makeStatus(QStringLiteral("\n"), std::nullopt, TaskCategory::done), "\n"},
    };
    for (const auto& [status, name] : cases)
        EXPECT_EQ(Design::displayName(status), name);
    // The status's own colour wins; the category supplies one only when none is set, so the same
    // done status is green without a colour and violet with one.
    EXPECT_EQ(Design::statusDotColor(makeStatus(std::nullopt, std::nullopt, TaskCategory::done)), LabelColor::green);
    EXPECT_EQ(Design::statusDotColor(makeStatus(std::nullopt, LabelColor::violet, TaskCategory::done)), LabelColor::violet);
    EXPECT_EQ(Design::defaultColor(TaskCategory::open), LabelColor::gray);
    EXPECT_EQ(Design::defaultColor(TaskCategory::inProgress), LabelColor::yellow);
    EXPECT_EQ(Design::defaultColor(TaskCategory::blocked), LabelColor::orange);
}

// The dot of a status is one pixel larger than that of a label, 8 against 7, and a plain chip has
// no mark at all, so callers must check mark() for null.
TEST(Chips, DotSizesAndMinimumHeight)
{
    StatusChip status(makeStatus(QStringLiteral("Doing"), std::nullopt, TaskCategory::inProgress));
    EXPECT_EQ(status.textLabel()->text(), "Doing");
    EXPECT_EQ(status.mark()->size(), QSize(8, 8));
    EXPECT_EQ(qobject_cast<StatusDot*>(status.mark())->color(), LabelColor::yellow);
    LabelChip label({QStringLiteral("Bug"), LabelColor::red});
    EXPECT_EQ(label.mark()->size(), QSize(7, 7));
    EXPECT_GE(label.sizeHint().height(), 28);
    OrbrinChip bare(QStringLiteral("Fact"));
    EXPECT_EQ(bare.mark(), nullptr);
}

using HeadingsTest = DesignSettingsTest;

// TEST_F takes its suite name from the fixture class, so the alias groups these tests as
// HeadingsTest while they keep the set-up and clean-up of DesignSettingsTest.
TEST_F(HeadingsTest, PageHeadFactsAndScaledTitle)
{
    EXPECT_EQ(PageHead::factsLine({}), "");
    EXPECT_EQ(PageHead::factsLine({"3 tasks", "2 late"}), QString::fromUtf8("3 tasks \u00b7 2 late"));
    // The preference is written before the heading is built, so its fonts are already scaled when
    // they are read.
    setTextSize(QStringLiteral("small"));
    PageHead head(QStringLiteral("Projects"), {"3 tasks"});
    EXPECT_DOUBLE_EQ(head.titleLabel()->font().pointSizeF(), 37.5);
    ASSERT_NE(head.factsLabel(), nullptr);
    EXPECT_DOUBLE_EQ(head.factsLabel()->font().pointSizeF(), 13.125);
    PageHead noFacts(QStringLiteral("Projects"), {});
    EXPECT_EQ(noFacts.factsLabel(), nullptr);
}

TEST_F(HeadingsTest, SectionTitleAvatarStackAndInitialsBadge)
{
    EXPECT_EQ(SectionTitle(QStringLiteral("Open"), 0).countLabel()->text(), "0");
    EXPECT_EQ(SectionTitle(QStringLiteral("Open")).countLabel(), nullptr);

    // At most three avatars are drawn and the rest are counted: 3 people need no overflow text, 4
    // give "+1" and 20 give "+17".
    EXPECT_EQ(AvatarStack::overflowText(3), std::nullopt);
    EXPECT_EQ(AvatarStack::overflowText(4), "+1");
    EXPECT_EQ(AvatarStack::overflowText(20), "+17");
    // The second person has no name and is left out of the spoken label, yet still counts as a
    // person: four people fill the three avatar places.
    const QList<Person> people {{{}, "Anna", std::nullopt}, {{}, std::nullopt, std::nullopt}, {{}, "Eva", "blue"}, {{}, "Jan", std::nullopt}};
    EXPECT_EQ(AvatarStack::accessibilityLabel(people), "Anna, Eva, Jan");
    AvatarStack stack(people, 24);
    EXPECT_EQ(stack.avatarCount(), 3);
    EXPECT_EQ(stack.accessibleName(), "Anna, Eva, Jan");
    AvatarStack empty({}, 24);
    EXPECT_EQ(empty.avatarCount(), 0);
    EXPECT_EQ(empty.accessibleName(), "");

    // Only the first two words give initials, in upper case, so the third word is ignored; the
    // tooltip keeps the name as entered.
    InitialsBadge badge(QStringLiteral("eva svobodová malá"), 20);
    EXPECT_EQ(badge.initials(), QString::fromUtf8("ES"));
    EXPECT_DOUBLE_EQ(badge.initialsPoints(), 8);
    EXPECT_EQ(badge.toolTip(), QString::fromUtf8("eva svobodová malá"));
    setTextSize(QStringLiteral("large"));
    // The same badge is asked again after the preference changed, so its point size must follow
    // the setting and not stay at the value from construction.
    EXPECT_DOUBLE_EQ(badge.initialsPoints(), 8.5);
    EXPECT_EQ(InitialsBadge(std::nullopt, 20).initials(), "?");
    EXPECT_EQ(InitialsBadge(std::nullopt, 20).toolTip(), "");
}

} // namespace
