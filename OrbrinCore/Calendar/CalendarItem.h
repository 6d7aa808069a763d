#pragma once

#include "OrbrinCore/Base/CalendarDay.h"
#include "OrbrinCore/Base/Hashing.h"
#include "OrbrinCore/Base/Instant.h"
#include "OrbrinCore/Events/EventKey.h"
#include "OrbrinCore/JSON/EnumText.h"
#include "OrbrinCore/Tasks/LabelColor.h"

#include <QString>
#include <QTimeZone>

#include <optional>
#include <utility>

// The kinds of time block.
enum class BlockKind { task, focus, meeting, admin, breakTime };

constexpr auto enumTexts(BlockKind)
{
    return std::to_array<EnumEntry<BlockKind>>({
        {BlockKind::task, "task"},
        {BlockKind::focus, "focus"},
        {BlockKind::meeting, "meeting"},
        {BlockKind::admin, "admin"},
        {BlockKind::breakTime, "break"},
    });
}

// The kinds the block form offers.
constexpr std::array<BlockKind, 4> pickableBlockKinds {BlockKind::focus, BlockKind::meeting, BlockKind::admin,
                                                       BlockKind::breakTime};

// An event, a time block or a due task as the calendar shows it.
class CalendarItem {
public:
    enum class Kind { event, block, due };

    QString id;
    Kind kind = Kind::event;
    QString title;
    Instant startsAt;
    Instant endsAt;
    bool allDay = false;
    CalendarDay firstDay;
    // Never before `firstDay`.
    CalendarDay lastDay;
    std::optional<QString> workspaceId;
    std::optional<QString> location;
    bool recurring = false;
    bool done = false;
    bool isInternal = false;
    std::optional<LabelColor> color;
    std::optional<int> taskSeq;
    std::optional<QString> taskWorkspaceId;
    std::optional<EventKey> eventKey;
    bool mine = false;
    // Present exactly for blocks.
    std::optional<BlockKind> blockKind;

    CalendarItem() = default;
    // The last day is raised to the first; a block without a kind is task
    // when it has a task number and focus otherwise; only blocks keep a kind.
    CalendarItem(QString id, Kind kind, QString title, Instant startsAt, Instant endsAt, bool allDay,
                 CalendarDay firstDay, CalendarDay lastDay, std::optional<QString> workspaceId,
                 std::optional<QString> location, bool recurring, bool done, bool isInternal,
                 std::optional<LabelColor> color, std::optional<int> taskSeq, std::optional<QString> taskWorkspaceId,
                 std::optional<EventKey> eventKey, bool mine, std::optional<BlockKind> blockKind);

    // A block's own id, after "block:".
    std::optional<QString> blockId() const;
    bool covers(const CalendarDay& day) const { return !(day < firstDay) && !(lastDay < day); }
    // Display order within a day: all-day first, all-day events before other
    // all-day items, then by start, then by title as people sort names.
    static bool sortsBefore(const CalendarItem& a, const CalendarItem& b);
    // The first and last day of a span whose end is exclusive.
    static std::pair<CalendarDay, CalendarDay> daySpan(Instant start, Instant end, const QTimeZone& zone);

    bool operator==(const CalendarItem&) const = default;
};

constexpr auto enumTexts(CalendarItem::Kind)
{
    using K = CalendarItem::Kind;
    return std::to_array<EnumEntry<K>>({{K::event, "event"}, {K::block, "block"}, {K::due, "due"}});
}

inline size_t qHash(CalendarItem::Kind kind, size_t seed = 0)
{
    return qHash(static_cast<int>(kind), seed);
}

size_t qHash(const CalendarItem& item, size_t seed = 0);
