/*
 * Checks how buttons look in each state, how their widgets size and animate, and when the loading
 * and empty views show their parts. The look function turns kind, size, an icon-only flag and a
 * state into plain values, so most style rules are tested without a widget. The widget tests then
 * cover what needs a real button, and the loading test moves a manual clock forward so that its
 * delay can be checked to the millisecond.
 */
#include "OrbrinMac/Design/LoadingStates.h"
#include "OrbrinMac/Design/OrbrinButton.h"

#include "OrbrinMac/Design/DesignTheme.h"
#include "tests/OrbrinMac/Design/DesignTestSupport.h"
#include "tests/support/ManualClock.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

namespace {

using OrbrinButtonStyle::Kind;
using OrbrinButtonStyle::look;

TEST(ButtonStyles, SideByControlSize)
{
    EXPECT_EQ(buttonSide(ControlSize::mini), 28);
    EXPECT_EQ(buttonSide(ControlSize::small), 32);
    EXPECT_EQ(buttonSide(ControlSize::regular), 36);
    EXPECT_EQ(buttonSide(ControlSize::large), 40);
    EXPECT_EQ(buttonSide(ControlSize::extraLarge), 44);
}

TEST(ButtonStyles, LookOfEachKindAndState)
{
    const auto rest = look(Kind::primary, ControlSize::regular, false, {});
    EXPECT_EQ(rest.fill, "PrimaryFill");
    EXPECT_EQ(rest.textColor, "PrimaryInk");
    EXPECT_EQ(rest.weight, QFont::DemiBold);
    EXPECT_EQ(rest.horizontalPadding, 16);
    EXPECT_EQ(rest.textStyle, TextStyle::body);
    EXPECT_EQ(look(Kind::primary, ControlSize::regular, false, {.hovering = true}).fill, "PrimaryHover");

    const auto disabled = look(Kind::primary, ControlSize::regular, false, {.enabled = false});
    // A disabled button keeps its normal fill and is dimmed by opacity alone.
    EXPECT_EQ(disabled.fill, "PrimaryFill");
    EXPECT_EQ(disabled.opacity, 0.45);

    // Quiet at increased contrast: the line in every state; others never.
    for (const bool hovering : {false, true})
        for (const bool pressed : {false, true}) {
            // All four combinations of hovering and pressed are tried. Either one alone is enough
            // to change the fill from GroupedCard to Surface3, while the border stays the same.
            const auto quiet = look(Kind::quiet, ControlSize::regular, false,
                {.hovering = hovering, .pressed = pressed, .increasedContrast = true});
            EXPECT_EQ(quiet.border, "BorderStrong");
            EXPECT_EQ(quiet.borderWidth, 1);
            EXPECT_EQ(quiet.fill, hovering || pressed ? "Surface3" : "GroupedCard");
            for (const auto kind : {Kind::primary, Kind::danger})
                EXPECT_TRUE(look(kind, ControlSize::regular, false,
                    {.hovering = hovering, .pressed = pressed, .increasedContrast = true}).border.isEmpty());
        }
    EXPECT_TRUE(look(Kind::quiet, ControlSize::regular, false, {}).border.isEmpty());

    const auto danger = look(Kind::danger, ControlSize::regular, false, {.pressed = true});
    EXPECT_EQ(danger.fill, "Warn");
    EXPECT_EQ(danger.textColor, "white");
    EXPECT_EQ(danger.scale, 0.97);
    // With reduced motion the button does not shrink to 0.97, but the fill still changes, so a
    // press remains visible.
    const auto reduced = look(Kind::primary, ControlSize::regular, false, {.pressed = true, .reduceMotion = true});
    EXPECT_EQ(reduced.scale, 1.0);
    EXPECT_EQ(reduced.fill, "PrimaryHover");

    const auto small = look(Kind::quiet, ControlSize::small, false, {});
    EXPECT_EQ(small.side, 32);
    EXPECT_EQ(small.horizontalPadding, 12);
    EXPECT_EQ(small.textStyle, TextStyle::callout);
    const auto extraLarge = look(Kind::quiet, ControlSize::extraLarge, false, {});
    EXPECT_EQ(extraLarge.side, 44);
    EXPECT_EQ(extraLarge.horizontalPadding, 16);
    // The icon-only flag removes the side padding, which leaves room for a width equal to the
    // height.
    EXPECT_EQ(look(Kind::quiet, ControlSize::regular, true, {}).horizontalPadding, 0);
}

using ButtonWidgetTest = DesignSettingsTest;

TEST_F(ButtonWidgetTest, ButtonIsOneSideHighAndIconOnlyIsACircle)
{
    OrbrinButton quiet(QStringLiteral("Save"), Kind::quiet);
    quiet.setControlSize(ControlSize::small);
    EXPECT_EQ(quiet.sizeHint().height(), 32);
    EXPECT_GT(quiet.sizeHint().width(), 32);

    OrbrinButton round(QStringLiteral("Add"), Kind::primary);
    round.setOrbrinIcon(OrbrinIcon::Name::plus);
    round.setIconOnly(true);
    // No control size was set, so the regular side of 36 applies to both dimensions.
    EXPECT_EQ(round.sizeHint(), QSize(36, 36));

    IconButton icon(OrbrinIcon::Name::plus, QStringLiteral("Add"));
    EXPECT_EQ(icon.sizeHint(), QSize(36, 36));
    EXPECT_TRUE(icon.currentFill().isEmpty());
    icon.setEnabled(false);
    EXPECT_EQ(icon.currentOpacity(), 0.45);
}

TEST_F(ButtonWidgetTest, PressedChangeEasesUnlessMotionIsReduced)
{
    OrbrinButton button(QStringLiteral("Save"), Kind::primary);
    button.show();
    DesignTheme::shared().setReduceMotion(true);
    // The signal is emitted directly, so the test needs no mouse events. With reduced motion the
    // progress must reach its end inside this call.
    emit button.pressed();
    EXPECT_EQ(button.pressProgress(), 1.0);
    emit button.released();
    EXPECT_EQ(button.pressProgress(), 0.0);
    DesignTheme::shared().setReduceMotion(false);
    emit button.pressed();
    // Read before the event loop runs, so the easing has not finished yet; the wait below lets it
    // run to 1.0.
    EXPECT_LT(button.pressProgress(), 1.0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return button.pressProgress() == 1.0; }, 2000));
}

TEST(LoadingState, SpinnerOnlyAfterTheDelayAndNeverWhenReplacedEarlier)
{
    // Time passes only through advance. The clock is declared before the views, so it outlives
    // those that hold a pointer to it.
    TestSupport::ManualClock clock;
    {
        Loading quick(nullptr, &clock);
        quick.show();
        clock.advance(590ms);
        EXPECT_FALSE(quick.isSlow());
        // Hidden at 590 ms, before the delay of 600 ms is over. The next step takes the total to
        // 1590 ms, and the view must still not become slow.
        quick.hide(); // replaced by the content
        clock.advance(1000ms);
        EXPECT_FALSE(quick.isSlow());
    }
    Loading slow(nullptr, &clock);
    QSignalSpy spy(&slow, &Loading::slowChanged);
    slow.show();
    clock.advance(599ms);
    EXPECT_FALSE(slow.isSlow());
    // 599 ms was not enough and this last one completes the 600, so the limit itself already
    // counts as slow.
    clock.advance(1ms);
    EXPECT_TRUE(slow.isSlow());
    clock.advance(5000ms);
    // Five more seconds bring no second signal: the change is reported once.
    EXPECT_EQ(spy.count(), 1);
    // A view destroyed while waiting leaves a timer that never fires.
    auto* gone = new Loading(nullptr, &clock);
    gone->show();
    delete gone;
    clock.advance(1000ms);
    EXPECT_EQ(clock.pendingTimers(), 0);
}

TEST(EmptyStateView, HintAndActionsOnlyWhenGiven)
{
    EmptyState bare(OrbrinIcon::Name::inbox, QStringLiteral("Nothing here"));
    EXPECT_NE(bare.findChild<QLabel*>(QStringLiteral("emptyStateTitle")), nullptr);
    // The label is not created at all, not merely hidden; findChild would return a hidden one too.
    // The actions container exists even when it is empty.
    EXPECT_EQ(bare.findChild<QLabel*>(QStringLiteral("emptyStateHint")), nullptr);
    EXPECT_EQ(bare.actions()->count(), 0);
    EmptyState hinted(OrbrinIcon::Name::inbox, QStringLiteral("Nothing here"), QStringLiteral("Add one"));
    auto* hint = hinted.findChild<QLabel*>(QStringLiteral("emptyStateHint"));
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->text(), "Add one");
}

} // namespace
