#pragma once

#include <QHashFunctions>
#include <QString>
#include <QUrl>

#include <optional>

// What the calendar shows for an event's location: a video service's name,
// a web address's host, or the text itself; the address when there is one.
struct MeetingPlace {
    QString label;
    std::optional<QUrl> url;

    // None for an absent or blank location.
    static std::optional<MeetingPlace> fromLocation(const std::optional<QString>& location);

    bool operator==(const MeetingPlace&) const = default;
};

inline size_t qHash(const MeetingPlace& p, size_t seed = 0)
{
    return p.url ? qHashMulti(seed, p.label, 1, *p.url) : qHashMulti(seed, p.label, 0);
}
