#pragma once

#include "OrbrinCore/Base/Hashing.h"
#include "OrbrinCore/Base/Instant.h"
#include "OrbrinCore/Events/EventKey.h"
#include "OrbrinCore/JSON/EnumText.h"

#include <QString>

#include <optional>

// One line of a person's agenda: an event, a task through its planned block,
// or a block without a live task.
struct AgendaEntry {
    enum class Source { event, task, block };

    // Begins with the source's raw value and a colon.
    QString id;
    QString title;
    Instant startsAt;
    Instant endsAt;
    bool allDay = false;
    Source source = Source::event;
    std::optional<QString> workspaceId;
    std::optional<QString> location;
    bool recurring = false;

    // "event:" and the key's text.
    static QString eventId(const EventKey& key) { return QStringLiteral("event:") + key.description(); }
    // "task:", the task's number, ":" and the block's id.
    static QString taskId(int taskSeq, const QString& blockId)
    {
        return QStringLiteral("task:%1:").arg(taskSeq) + blockId;
    }
    // "block:" and the block's id.
    static QString blockId(const QString& blockId) { return QStringLiteral("block:") + blockId; }

    bool operator==(const AgendaEntry&) const = default;
};

constexpr auto enumTexts(AgendaEntry::Source)
{
    using S = AgendaEntry::Source;
    return std::to_array<EnumEntry<S>>({{S::event, "event"}, {S::task, "task"}, {S::block, "block"}});
}

inline size_t qHash(const AgendaEntry& e, size_t seed = 0)
{
    return Hashing::values(seed, e.id, e.title, e.startsAt, e.endsAt, e.allDay, e.source, e.workspaceId, e.location,
                           e.recurring);
}
