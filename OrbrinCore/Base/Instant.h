#pragma once

#include <QDateTime>
#include <QTimeZone>

#include <cmath>
#include <compare>

// A point in time: seconds, with fraction, since 1970-01-01 00:00:00 UTC.
// Finer than QDateTime's milliseconds, so that a parsed fraction is kept whole.
struct Instant {
    double secondsSince1970 = 0;

    static Instant fromSeconds(double seconds) { return {seconds}; }
    static Instant fromDateTime(const QDateTime& dateTime)
    {
        return {static_cast<double>(dateTime.toMSecsSinceEpoch()) / 1000.0};
    }

    // Millisecond precision, rounded towards minus infinity.
    QDateTime toDateTime(const QTimeZone& zone = QTimeZone::utc()) const
    {
        return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(std::floor(secondsSince1970 * 1000.0)), zone);
    }

    Instant adding(double seconds) const { return {secondsSince1970 + seconds}; }
    double secondsSince(Instant other) const { return secondsSince1970 - other.secondsSince1970; }

    auto operator<=>(const Instant&) const = default;
    bool operator==(const Instant&) const = default;
};
