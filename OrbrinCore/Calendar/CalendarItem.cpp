/*
 * Builds calendar items whose day range and block kind agree with their other fields, orders them
 * within a day, and turns a pair of instants into the days they touch.
 */
#include "OrbrinCore/Calendar/CalendarItem.h"

#include "OrbrinCore/Base/Text.h"

CalendarItem::CalendarItem(QString id_, Kind kind_, QString title_, Instant startsAt_, Instant endsAt_, bool allDay_,
                           CalendarDay firstDay_, CalendarDay lastDay_, std::optional<QString> workspaceId_,
                           std::optional<QString> location_, bool recurring_, bool done_, bool isInternal_,
                           std::optional<LabelColor> color_, std::optional<int> taskSeq_,
                           std::optional<QString> taskWorkspaceId_, std::optional<EventKey> eventKey_, bool mine_,
                           std::optional<BlockKind> blockKind_)
    : id(std::move(id_)), kind(kind_), title(std::move(title_)), startsAt(startsAt_), endsAt(endsAt_), allDay(allDay_),
      firstDay(firstDay_), lastDay(std::max(firstDay_, lastDay_)), workspaceId(std::move(workspaceId_)),
      location(std::move(location_)), recurring(recurring_), done(done_), isInternal(isInternal_), color(color_),
      taskSeq(taskSeq_), taskWorkspaceId(std::move(taskWorkspaceId_)), eventKey(std::move(eventKey_)), mine(mine_)
{
    // Tests the members, which are already set here. A block with task number 12 and no kind
    // becomes task; a kind passed for an event or a due task is dropped.
    if (kind == Kind::block)
        blockKind = blockKind_ ? *blockKind_ : taskSeq ? BlockKind::task : BlockKind::focus;
}

std::optional<QString> CalendarItem::blockId() const
{
    // A block whose id lacks the prefix gives nothing, while "block:ab" gives "ab".
    static const QString prefix = QStringLiteral("block:");
    if (kind != Kind::block || !id.startsWith(prefix))
        return std::nullopt;
    return id.mid(prefix.size());
}

bool CalendarItem::sortsBefore(const CalendarItem& a, const CalendarItem& b)
{
    // Just one of the two is all-day here, so returning a's flag puts that one first.
    if (a.allDay != b.allDay)
        return a.allDay;
    if (a.allDay) {
        const bool aEvent = a.kind == Kind::event;
        const bool bEvent = b.kind == Kind::event;
        if (aEvent != bEvent)
            return aEvent;
    }
    if (a.startsAt != b.startsAt)
        return a.startsAt < b.startsAt;
    // Items with equal start and title count as equivalent, so std::sort may leave them in either
    // order.
    return Text::localizedStandardCompare(a.title, b.title) < 0;
}

std::pair<CalendarDay, CalendarDay> CalendarItem::daySpan(Instant start, Instant end, const QTimeZone& zone)
{
    const CalendarDay first = CalendarDay::fromInstant(start, zone);
    // An empty or reversed span still occupies the day it starts on.
    if (!(start < end))
        return {first, first};
    // Stepping back one second keeps an end at midnight off the next day: 22:00 to 00:00 covers
    // one day. For a span under a second that starts at midnight, this step lands on the day
    // before, and the maximum below brings it back.
    const CalendarDay last = CalendarDay::fromInstant(end.adding(-1), zone);
    return {first, std::max(first, last)};
}

size_t qHash(const CalendarItem& i, size_t seed)
{
    seed = Hashing::values(seed, i.id, i.kind, i.title, i.startsAt, i.endsAt, i.allDay, i.firstDay, i.lastDay,
                           i.workspaceId, i.location);
    return Hashing::values(seed, i.recurring, i.done, i.isInternal, i.color, i.taskSeq, i.taskWorkspaceId, i.eventKey,
                           i.mine, i.blockKind);
}
