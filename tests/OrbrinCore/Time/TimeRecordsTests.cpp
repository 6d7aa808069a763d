/*
 * Checks small records for time tracking, the agenda and spaces. The common thread is that
 * identity and equality are separate: two values may share an id and still be unequal, because the
 * other fields take part in the comparison. The tests also fix the exact text of agenda ids and
 * show that enum text must match exactly.
 */
#include "OrbrinCore/Calendar/AgendaEntry.h"
#include "OrbrinCore/Records/SpaceSummary.h"
#include "OrbrinCore/Time/RunningTimer.h"
#include "OrbrinCore/Time/TimeEntry.h"

#include <gtest/gtest.h>

TEST(TimeEntry, LockedWhenBilledOrApproved)
{
    TimeEntry e;
    e.billed = true;
    EXPECT_TRUE(e.isLocked());
    // Billed is cleared first so that the approved status alone has to produce the lock.
    e.billed = false;
    e.status = TimeEntry::Status::approved;
    EXPECT_TRUE(e.isLocked());
    e.status = TimeEntry::Status::submitted;
    EXPECT_FALSE(e.isLocked());
    // Neither a capital letter nor a trailing space is forgiven; such text gives no value.
    EXPECT_FALSE(EnumText::from<TimeEntry::Status>(u"Approved"));
    EXPECT_FALSE(EnumText::from<TimeEntry::Status>(u"approved "));
    TimeEntry other = e;
    other.note = QStringLiteral("x");
    EXPECT_NE(other, e);
    EXPECT_EQ(other.id, e.id);
}

TEST(RunningTimer, TaskTakesPartInEquality)
{
    RunningTimer a {QStringLiteral("t"), Instant {1}, QStringLiteral("w"), std::nullopt, std::nullopt, std::nullopt};
    RunningTimer b = a;
    b.taskId = QStringLiteral("task");
    EXPECT_NE(a, b);
    EXPECT_EQ(a.id, b.id);
}

TEST(AgendaEntry, IdsNeverCollideAcrossSources)
{
    // The prefix names the source, so an event and a block with the same raw id stay apart. The
    // event id is lower-cased, and an occurrence adds its day as _yyyy-MM-dd.
    EXPECT_EQ(AgendaEntry::eventId(EventKey(QStringLiteral("ABC"))), QStringLiteral("event:abc"));
    EXPECT_EQ(AgendaEntry::eventId(EventKey(QStringLiteral("e1"), CalendarDay {2025, 3, 7})), QStringLiteral("event:e1_2025-03-07"));
    EXPECT_EQ(AgendaEntry::taskId(12, QStringLiteral("b1")), QStringLiteral("task:12:b1"));
    EXPECT_NE(AgendaEntry::eventId(EventKey(QStringLiteral("x"))), AgendaEntry::blockId(QStringLiteral("x")));
    EXPECT_FALSE(EnumText::from<AgendaEntry::Source>(u"Event"));
    EXPECT_FALSE(EnumText::from<AgendaEntry::Source>(u""));
    EXPECT_EQ(EnumText::from<AgendaEntry::Source>(u"block"), AgendaEntry::Source::block);

    AgendaEntry a;
    a.id = QStringLiteral("event:x");
    AgendaEntry b = a;
    b.location = QStringLiteral("Praha");
    EXPECT_NE(a, b);
    EXPECT_NE(qHash(a), qHash(b));
    // Resetting b drops the changed location, leaving recurring as the only difference.
    b = a;
    b.recurring = true;
    EXPECT_NE(a, b);
}

TEST(SpaceSummary, IdentityIsTheSpace)
{
    SpaceSummary a;
    a.space.id = QStringLiteral("s1");
    SpaceSummary b = a;
    b.openTasks = 4;
    EXPECT_EQ(a.id(), b.id());
    EXPECT_NE(a, b);
}
