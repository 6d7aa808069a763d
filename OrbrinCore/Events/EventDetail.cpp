/*
 * Maps stored answer words to responses, looks up an event's attendee and place, and hashes event
 * details. The hash is built in steps, each result seeding the next, so the values and the order
 * of the fields both shape it.
 */
#include "OrbrinCore/Events/EventDetail.h"

#include "OrbrinCore/Events/MeetingPlace.h"

namespace EventResponses {

EventResponse fromStored(const QString& word)
{
    // Matching is exact and case-sensitive: "accepted" gives yes, while "Accepted" falls through
    // to pending.
    if (word == QLatin1String("yes") || word == QLatin1String("accepted"))
        return EventResponse::yes;
    if (word == QLatin1String("maybe") || word == QLatin1String("tentative"))
        return EventResponse::maybe;
    if (word == QLatin1String("no") || word == QLatin1String("declined"))
        return EventResponse::no;
    return EventResponse::pending;
}

std::array<EventResponse, 3> choices()
{
    return {EventResponse::yes, EventResponse::maybe, EventResponse::no};
}

} // namespace EventResponses

std::optional<EventAttendee> EventDetail::attendee(const QString& userId) const
{
    for (const EventAttendee& a : attendees)
        if (a.userId == userId)
            return a;
    return std::nullopt;
}

std::optional<MeetingPlace> EventDetail::place() const
{
    return MeetingPlace::fromLocation(location);
}

namespace {

// The leading 1 or 0 keeps an absent value apart from a present but empty one: no description
// mixes in 0 alone, an empty description mixes in 1 and then the text.
template <class T>
size_t mixOptional(size_t seed, const std::optional<T>& value)
{
    return value ? qHashMulti(seed, 1, *value) : qHashMulti(seed, 0);
}

} // namespace

size_t qHash(const EventDetail::Series& s, size_t seed)
{
    return qHashMulti(seed, s.id, s.on, s.first, s.timeZone.id(), s.isVirtual);
}

size_t qHash(const EventDetail& d, size_t seed)
{
    seed = qHashMulti(seed, d.id, d.key, d.orgId, d.workspaceId, d.title);
    seed = mixOptional(seed, d.description);
    seed = mixOptional(seed, d.location);
    seed = qHashMulti(seed, d.startsAt.secondsSince1970, d.endsAt.secondsSince1970, d.allDay, d.isInternal);
    // The instant is hashed through its seconds, so the presence marker is written out here.
    seed = d.invitesSentAt ? qHashMulti(seed, 1, d.invitesSentAt->secondsSince1970) : qHashMulti(seed, 0);
    seed = mixOptional(seed, d.createdBy);
    seed = qHashMulti(seed, d.attendees, d.guests);
    seed = mixOptional(seed, d.series);
    return qHashMulti(seed, d.cancelled);
}
