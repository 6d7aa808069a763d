/*
 * Exercises small helpers that tie pages to their surroundings: refreshing on a changed value,
 * publishing a page's actions while it is shown, moving the caret, picking a segment and offering
 * undo for a limited time. What they share is a dependence on widget state such as shown, hidden,
 * focused or deleted, so the order of show, hide and delete calls is part of what is tested. The
 * banner tests run on a manual clock and never wait for real time.
 */
#include "OrbrinMac/Design/CaretKeys.h"
#include "OrbrinMac/Design/GlassSegmentedPicker.h"
#include "OrbrinMac/Design/UndoBanner.h"
#include "tests/support/ManualClock.h"


#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace std::chrono_literals;

namespace {

TEST(RefreshOnChangeModifier, SkipsTheFirstShowingAndRunsOnLaterChanges)
{
    QWidget page;
    int runs = 0;
    auto* refresh = RefreshOnChange::attach(&page, 3, [&] { ++runs; });
    // The new value is remembered although the callback does not run, so seen() is 4 after the
    // first show.
    refresh->setRefreshes(4); // changed before the page is first shown
    page.show();
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(refresh->seen(), 4);
    refresh->setRefreshes(5);
    EXPECT_EQ(runs, 1);
    // Setting the same value again is no change and runs nothing. The values 5, 6 and 7 make three
    // runs in all.
    refresh->setRefreshes(5);
    EXPECT_EQ(runs, 1);
    refresh->setRefreshes(6);
    refresh->setRefreshes(7);
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(refresh->seen(), 7);
    page.hide();
    // A later show runs the callback once even though the value is still 7, taking the count from
    // 3 to 4.
    page.show(); // shown again with its state kept
    EXPECT_EQ(runs, 4);
}

TEST(FocusedValuesRegistry, APagePublishesWhileShown)
{
    // Held by a raw pointer because the test deletes the page itself to see its published values
    // disappear.
    auto* page = new QWidget;
    page->show();
    int printed = 0;
    FocusedValues::shared().publishPrintAction(page, {[&] { ++printed; }});
    ASSERT_TRUE(FocusedValues::shared().printAction());
    FocusedValues::shared().printAction()->run();
    EXPECT_EQ(printed, 1);
    page->hide();
    EXPECT_FALSE(FocusedValues::shared().printAction());
    // The page is hidden by now, yet publishing still takes effect; here it is the deletion that
    // withdraws the scope.
    FocusedValues::shared().publishSpaceScope(page, {{{"s1", "Studio"}}, std::nullopt, [](std::optional<QString>) {}});
    EXPECT_TRUE(FocusedValues::shared().spaceScope());
    delete page;
    EXPECT_FALSE(FocusedValues::shared().spaceScope());
}

TEST(CaretKeys, MovesTheCaretOnlyForKeyPressesInATextField)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* field = new QLineEdit(QStringLiteral("hello world"));
    auto* button = new QPushButton(QStringLiteral("Next"));
    layout->addWidget(field);
    layout->addWidget(button);
    window.show();
    // The function is given no widget and has to work on the focused one, so the window must be up
    // and active before focus is set.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    field->setFocus();
    field->setCursorPosition(3);
    // The second argument tells whether a key press is behind the call. With false the caret stays
    // at 3; with true it goes to 11, the length of "hello world", or back to 0.
    EXPECT_FALSE(moveCaretToLineEdge(1, false));
    EXPECT_EQ(field->cursorPosition(), 3);
    EXPECT_TRUE(moveCaretToLineEdge(1, true));
    EXPECT_EQ(field->cursorPosition(), 11);
    EXPECT_TRUE(moveCaretToLineEdge(-1, true));
    EXPECT_EQ(field->cursorPosition(), 0);
    button->setFocus();
    EXPECT_FALSE(moveCaretToLineEdge(1, true));
}

TEST(SegmentedPicker, ChoosingWritesTheValueAndAnUnknownSelectionShowsNone)
{
    // "calendar" matches neither segment, so nothing is selected, and the picker does not fall
    // back to the first one.
    GlassSegmentedPicker picker(QStringLiteral("View"),
        {{QStringLiteral("list"), QStringLiteral("List")}, {QStringLiteral("board"), QStringLiteral("Board"), OrbrinIcon::Name::kanban}},
        QStringLiteral("calendar"));
    EXPECT_EQ(picker.selectedIndex(), std::nullopt);
    EXPECT_EQ(picker.toolTip(), "View");
    EXPECT_EQ(picker.segment(1)->text(), "Board");
    QSignalSpy spy(&picker, &GlassSegmentedPicker::selectionChanged);
    picker.segment(1)->click();
    EXPECT_EQ(picker.selection(), QStringLiteral("board"));
    EXPECT_EQ(picker.selectedIndex(), 1);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(picker.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    GlassSegmentedPicker system(QStringLiteral("View"), {}, {}, GlassSegmentedPicker::Appearance::system);
    EXPECT_EQ(system.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
}

TEST(UndoBannerTiming, DismissesOnceAfterFiveSeconds)
{
    // Time moves only through advance(). The clock is declared before the banner so that it is
    // destroyed after it, since the banner is given its address.
    TestSupport::ManualClock clock;
    UndoBanner banner(QStringLiteral("Task deleted"), nullptr, &clock);
    QSignalSpy dismissed(&banner, &UndoBanner::dismissed);
    QSignalSpy undone(&banner, &UndoBanner::undo);
    banner.show();
    clock.advance(4999ms);
    EXPECT_EQ(dismissed.count(), 0);
    clock.advance(1ms);
    EXPECT_EQ(dismissed.count(), 1);
    // Well past the limit the count is still 1: the dismissal does not repeat.
    clock.advance(10000ms);
    EXPECT_EQ(dismissed.count(), 1);
    EXPECT_EQ(undone.count(), 0);
}

TEST(UndoBannerTiming, UndoDoesNotStopTheCountdownButRemovalDoes)
{
    TestSupport::ManualClock clock;
    UndoBanner kept(QStringLiteral("Moved"), nullptr, &clock);
    QSignalSpy keptDismissed(&kept, &UndoBanner::dismissed);
    QSignalSpy undone(&kept, &UndoBanner::undo);
    kept.show();
    clock.advance(1000ms);
    kept.undoButton()->click();
    EXPECT_EQ(undone.count(), 1);
    kept.undoAction()->trigger();
    EXPECT_EQ(undone.count(), 2);
    // 1000 + 4000 makes exactly 5000 ms since the show, so neither undo stopped or restarted the
    // countdown.
    clock.advance(4000ms);
    EXPECT_EQ(keptDismissed.count(), 1);

    auto* first = new UndoBanner(QStringLiteral("Archived"), nullptr, &clock);
    QSignalSpy firstDismissed(first, &UndoBanner::dismissed);
    first->show();
    clock.advance(2000ms);
    delete first; // the page removed it; a new action brings a fresh banner
    UndoBanner second(QStringLiteral("Archived"), nullptr, &clock);
    QSignalSpy secondDismissed(&second, &UndoBanner::dismissed);
    second.show();
    // The second banner counts from its own show. By now 2000 + 4999 = 6999 ms have passed since
    // the first was shown, so a countdown that outlived the deletion would have been seen. The spy
    // keeps its count after its sender is gone.
    clock.advance(4999ms);
    EXPECT_EQ(firstDismissed.count(), 0);
    EXPECT_EQ(secondDismissed.count(), 0);
    clock.advance(1ms);
    EXPECT_EQ(secondDismissed.count(), 1);

    UndoBanner hidden(QStringLiteral("Done"), nullptr, &clock);
    QSignalSpy hiddenDismissed(&hidden, &UndoBanner::dismissed);
    hidden.show();
    clock.advance(2000ms);
    // Hiding ends the countdown just as deleting does, so 12000 ms after the show nothing has been
    // dismissed.
    hidden.hide();
    clock.advance(10000ms);
    EXPECT_EQ(hiddenDismissed.count(), 0);
}

} // namespace
