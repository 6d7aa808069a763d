#pragma once

#include "OrbrinCore/Base/CalendarDay.h"
#include "OrbrinCore/Base/Instant.h"
#include "OrbrinCore/Events/EventKey.h"
#include "OrbrinCore/JSON/EnumText.h"

#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QTimeZone>

#include <array>
#include <optional>

struct MeetingPlace;

enum class EventResponse { pending, yes, maybe, no };

constexpr auto enumTexts(EventResponse)
{
    return std::to_array<EnumEntry<EventResponse>>({{EventResponse::pending, "pending"},
                                                    {EventResponse::yes, "yes"},
                                                    {EventResponse::maybe, "maybe"},
                                                    {EventResponse::no, "no"}});
}

namespace EventResponses {
// The stored answer word, other calendars' words included; `pending` for
// anything unknown.
EventResponse fromStored(const QString& word);
// The answers a member can give.
std::array<EventResponse, 3> choices();
} // namespace EventResponses

// Which occurrences a change of a recurring event affects.
enum class EventScope { thisOccurrence, following, all };

constexpr auto enumTexts(EventScope)
{
    return std::to_array<EnumEntry<EventScope>>(
        {{EventScope::thisOccurrence, "this"}, {EventScope::following, "following"}, {EventScope::all, "all"}});
}

struct EventAttendee {
    QString userId;
    QString name;
    EventResponse response = EventResponse::pending;
    bool operator==(const EventAttendee&) const = default;
};

inline size_t qHash(const EventAttendee& a, size_t seed = 0)
{
    return qHashMulti(seed, a.userId, a.name, static_cast<int>(a.response));
}

struct EventGuest {
    QString email;
    std::optional<QString> name;
    bool operator==(const EventGuest&) const = default;
};

inline size_t qHash(const EventGuest& g, size_t seed = 0)
{
    return g.name ? qHashMulti(seed, g.email, 1, *g.name) : qHashMulti(seed, g.email, 0);
}

// One event, or one occurrence of a series, as the calendar shows it.
struct EventDetail {
    struct Series {
        QString id;
        CalendarDay on;
        CalendarDay first;
        QTimeZone timeZone;
        // The occurrence follows from the rule and has no row of its own.
        bool isVirtual = false;
        bool operator==(const Series&) const = default;
    };

    QString id;
    EventKey key;
    QString orgId;
    QString workspaceId;
    QString title;
    std::optional<QString> description;
    std::optional<QString> location;
    Instant startsAt;
    Instant endsAt;
    bool allDay = false;
    bool isInternal = false;
    std::optional<Instant> invitesSentAt;
    std::optional<QString> createdBy;
    QList<EventAttendee> attendees;
    QList<EventGuest> guests;
    std::optional<Series> series;
    bool cancelled = false;

    // The first attendee with the user id.
    std::optional<EventAttendee> attendee(const QString& userId) const;
    std::optional<MeetingPlace> place() const;

    bool operator==(const EventDetail&) const = default;
};

size_t qHash(const EventDetail::Series& series, size_t seed = 0);
size_t qHash(const EventDetail& detail, size_t seed = 0);
