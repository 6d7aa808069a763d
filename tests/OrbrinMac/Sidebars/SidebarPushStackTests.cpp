/*
 * Checks how the push stack replaces its current view by another, with and without a slide, and
 * the curve that drives the slide. A push makes the new view current and deletes the old one
 * immediately; during a slide a label stands in for the old view, and it is gone once animating()
 * turns false.
 */
#include "OrbrinMac/Design/DesignTheme.h"
#include "OrbrinMac/Sidebars/SidebarPushStack.h"

#include <QLabel>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class SidebarPushStackTest : public ::testing::Test {
protected:
    SidebarPushStackTest()
    {
        stack.resize(272, 400);
        stack.show();
        // The first view goes in unanimated, so every test starts with a current view and nothing
        // in motion.
        stack.push(new QWidget, true, false);
    }
    // Reduced motion is set on the shared theme, which outlives the fixture; resetting it here
    // covers a test that an ASSERT ends early.
    ~SidebarPushStackTest() override { DesignTheme::shared().setReduceMotion(false); }

    QLabel* leaving() const { return stack.findChild<QLabel*>(QStringLiteral("sidebar.places.leaving")); }

    SidebarPushStack stack;
};

TEST_F(SidebarPushStackTest, PushEdgeFollowsDirection)
{
    for (const bool deeper : {true, false}) {
        // A QPointer turns null when its widget is deleted, so the check below never touches freed
        // memory.
        QPointer<QWidget> before = stack.current();
        auto* next = new QWidget;
        stack.push(next, deeper, true);
        EXPECT_TRUE(before.isNull()) << "the old view goes at once";
        ASSERT_NE(leaving(), nullptr);
        EXPECT_TRUE(stack.animating());
        // One stack width of 272 to the side: a deeper view starts just beyond the right edge, a
        // shallower one just beyond the left.
        EXPECT_EQ(next->x(), deeper ? 272 : -272);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !stack.animating(); }, 5000));
        EXPECT_EQ(next->geometry(), stack.rect());
        EXPECT_EQ(leaving(), nullptr);
    }
}

TEST_F(SidebarPushStackTest, NoMotionWhenNotAnimatedOrReduced)
{
    stack.push(new QWidget, true, false);
    EXPECT_FALSE(stack.animating());
    EXPECT_EQ(leaving(), nullptr);

    DesignTheme::shared().setReduceMotion(true);
    auto* next = new QWidget;
    stack.push(next, false, true);
    EXPECT_FALSE(stack.animating());
    EXPECT_EQ(next->geometry(), stack.rect());
}

TEST_F(SidebarPushStackTest, PushDuringAPushEndsTheFirst)
{
    stack.push(new QWidget, true, true);
    auto* last = new QWidget;
    stack.push(last, true, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !stack.animating(); }, 5000));
    EXPECT_EQ(stack.findChildren<QLabel*>().size(), 0);
    EXPECT_EQ(stack.findChildren<QWidget*>(Qt::FindDirectChildrenOnly), QList<QWidget*> {last});
}

TEST(SidebarPushSpring, StartsAtRestAndSettlesOnTarget)
{
    EXPECT_DOUBLE_EQ(SidebarPushStack::springProgress(0), 0);
    EXPECT_DOUBLE_EQ(SidebarPushStack::springProgress(1), 1);
    EXPECT_NEAR(SidebarPushStack::springProgress(0.95), 1, 0.01);
    // Slightly under-damped: a small overshoot, never a bounce back past the start.
    double peak = 0;
    for (int i = 0; i <= 100; ++i)
        peak = std::max(peak, SidebarPushStack::springProgress(i / 100.0));
    EXPECT_GT(peak, 1);
    EXPECT_LT(peak, 1.02);
}

} // namespace
