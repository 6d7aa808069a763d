#pragma once

#include "OrbrinCore/Base/Instant.h"

#include <QHashFunctions>
#include <QJsonValue>
#include <QString>
#include <QStringView>
#include <QTimeZone>

#include <compare>
#include <optional>

namespace JSONCodec {
class Decoder;
}

// A date without a time of day and without a time zone, text form
// "YYYY-MM-DD". Day arithmetic goes through 12:00 UTC of the day, so no
// daylight-saving change can move a day. Construction from the three fields is
// direct and unchecked; parsed days have month 1-12 and day 1-31.
struct CalendarDay {
    int year = 1970;
    int month = 1;
    int day = 1;

    // The first ten characters as year-month-day; no value for anything else.
    static std::optional<CalendarDay> fromString(QStringView text);
    static std::optional<CalendarDay> fromString(const QString& text) { return fromString(QStringView(text)); }
    static std::optional<CalendarDay> fromString(const char16_t* text) { return fromString(QStringView(text)); }
    static std::optional<CalendarDay> fromString(const std::optional<QString>& text);
    // The day of the instant in the zone (1970-01-01 when the zone cannot say).
    static CalendarDay fromInstant(Instant instant, const QTimeZone& zone);

    QString string() const;
    Instant noon() const;
    Instant startOfDay(const QTimeZone& zone) const;
    Instant dateAt(int hour, int minute, const QTimeZone& zone) const;
    CalendarDay addingDays(int n) const;
    static int daysBetween(CalendarDay from, CalendarDay to);
    // 1 Monday ... 7 Sunday.
    int weekday() const;
    // The Monday of the day's week.
    CalendarDay startOfWeek() const;

    static CalendarDay fromJSON(const QJsonValue& value, JSONCodec::Decoder& decoder);
    QJsonValue toJSON() const;

    auto operator<=>(const CalendarDay&) const = default;
    bool operator==(const CalendarDay&) const = default;
};

inline size_t qHash(const CalendarDay& d, size_t seed = 0)
{
    return qHashMulti(seed, d.year, d.month, d.day);
}

template <>
struct std::hash<CalendarDay> {
    size_t operator()(const CalendarDay& d) const noexcept { return qHash(d); }
};
