#pragma once

#include "OrbrinCore/Base/CalendarDay.h"
#include "OrbrinCore/Base/Instant.h"
#include "OrbrinCore/Tasks/RecurrenceRule.h"

#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QTimeZone>

#include <optional>

// The content of the event form.
struct EventDraft {
    struct Span {
        Instant startsAt;
        Instant endsAt;
        bool operator==(const Span&) const = default;
    };
    // The time as event requests carry it: a day, the start minute of that
    // day (none for an all-day event) and a length in minutes.
    struct Form {
        CalendarDay day;
        std::optional<int> start;
        int duration = 0;
        bool operator==(const Form&) const = default;
    };

    static constexpr int maxTextLength = 200;
    static constexpr int minMinutes = 5;
    static constexpr int maxMinutes = 1440;

    QString workspaceId;
    QString title;
    bool allDay = false;
    Instant startsAt;
    Instant endsAt;
    QString location;
    bool isInternal = false;
    QList<QString> attendeeIds;
    std::optional<RecurrenceRule> recurrence;

    QString trimmedTitle() const { return title.trimmed(); }
    QString trimmedLocation() const { return location.trimmed(); }
    bool isValid() const;

    // The instants to send: an all-day draft covers its start day; a timed
    // one starts on a whole minute and lasts 5 minutes to one day.
    Span span(const QTimeZone& zone) const;
    Form form(const QTimeZone& zone) const;

    bool operator==(const EventDraft&) const = default;
};

size_t qHash(const EventDraft& draft, size_t seed = 0);
