#pragma once

#include "OrbrinCore/Base/CalendarDay.h"

#include <QHashFunctions>
#include <QString>
#include <QStringView>

#include <optional>

// An event, or one occurrence of a recurring event. Text form: the id, or
// the id, "_" and the day as YYYY-MM-DD. The id is held lower-cased.
struct EventKey {
    QString id;
    std::optional<CalendarDay> on;

    EventKey() = default;
    explicit EventKey(const QString& eventId, std::optional<CalendarDay> day = std::nullopt);

    // The inverse of `description`; none for any other text.
    static std::optional<EventKey> parse(QStringView text);
    QString description() const;

    // Five groups of 8, 4, 4, 4 and 12 hexadecimal digits joined by "-".
    static bool isUUID(QStringView text);

    bool operator==(const EventKey&) const = default;
};

inline size_t qHash(const EventKey& key, size_t seed = 0)
{
    return key.on ? qHashMulti(seed, key.id, 1, *key.on) : qHashMulti(seed, key.id, 0);
}

// What an agenda entry's id holds: "event:" and an event key, or "task:",
// the task number, ":" and further text.
namespace AgendaEntryIds {

std::optional<EventKey> eventKey(QStringView id);
std::optional<int> taskSeq(QStringView id);

// The same for an agenda entry with a `source` of `Source::event`,
// `Source::task` or `Source::block` and an `id`.
template <class Entry>
std::optional<EventKey> eventKey(const Entry& entry)
{
    if (entry.source != Entry::Source::event)
        return std::nullopt;
    return eventKey(QStringView(entry.id));
}

template <class Entry>
std::optional<int> taskSeq(const Entry& entry)
{
    if (entry.source != Entry::Source::task)
        return std::nullopt;
    return taskSeq(QStringView(entry.id));
}

} // namespace AgendaEntryIds
