/*
 * Converts between ISO-like text and instants. Parsing picks digits from fixed byte positions,
 * then reads an optional fraction and zone, and the successful paths all end in one closure that
 * turns the civil fields into seconds since 1970. Formatting runs the other way, splitting whole
 * milliseconds into seconds and days, in UTC.
 */
#include "OrbrinCore/Base/Timestamp.h"

#include "OrbrinCore/Base/CivilCalendar.h"

#include <QByteArray>

#include <algorithm>
#include <cmath>

namespace Timestamp {

namespace {

// Exactly `count` ASCII digits at `position`, all inside the text.
std::optional<int> digits(const QByteArray& bytes, qsizetype position, qsizetype count)
{
    // The bounds come first, so callers may pass a position past the end and get none.
    if (position < 0 || position + count > bytes.size())
        return std::nullopt;
    int value = 0;
    for (qsizetype i = position; i < position + count; ++i) {
        const char c = bytes[i];
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// The zone at `position`: UTC for any byte but a sign, else the signed offset
// in seconds; none when the offset's hours do not read.
std::optional<int> zoneOffset(const QByteArray& bytes, qsizetype position)
{
    if (position >= bytes.size())
        return 0;
    const char sign = bytes[position];
    if (sign != '+' && sign != '-')
        return 0;
    const auto hours = digits(bytes, position + 1, 2);
    if (!hours)
        return std::nullopt;
    int minutes = 0;
    if (position + 3 < bytes.size()) {
        // Both +02:00 and +0200 are read: after a colon the minutes start one byte later. Minutes
        // that do not read count as 0.
        const qsizetype at = bytes[position + 3] == ':' ? position + 4 : position + 3;
        minutes = digits(bytes, at, 2).value_or(0);
    }
    // For -05:30 this is 5 * 3600 + 30 * 60 = 19800, returned as -19800.
    const int offset = *hours * 3600 + minutes * 60;
    return sign == '-' ? -offset : offset;
}

} // namespace

std::optional<Instant> parse(QStringView text)
{
    if (text.isEmpty())
        return std::nullopt;
    const QByteArray bytes = text.toUtf8();
    const auto year = digits(bytes, 0, 4);
    const auto month = digits(bytes, 5, 2);
    const auto day = digits(bytes, 8, 2);
    if (!year || !month || !day)
        return std::nullopt;

    int hour = 0;
    int minute = 0;
    int second = 0;
    double fraction = 0;
    int offset = 0;

    // Captures by reference, so it uses what the time fields hold at the moment of the call; those
    // not read yet count as zero.
    const auto finish = [&]() -> std::optional<Instant> {
        const std::int64_t days = CivilCalendar::daysFromCivil(*year, *month, *day);
        const double seconds = static_cast<double>(days * 86400 + std::int64_t(hour) * 3600 + minute * 60 + second);
        // The offset is subtracted because local time is ahead of UTC by it: 12:00+02:00 is 43200
        // - 7200 = 36000, or 10:00 UTC.
        return Instant::fromSeconds(seconds + fraction - offset);
    };
    const auto zoneAt = [&](qsizetype position) -> std::optional<Instant> {
        const auto zone = zoneOffset(bytes, position);
        if (!zone)
            return std::nullopt;
        offset = *zone;
        return finish();
    };

    // The day's digits end at byte 10, so this is a bare date and means midnight UTC.
    if (bytes.size() < 11)
        return finish();
    if (bytes[10] != 'T' && bytes[10] != ' ')
        return zoneAt(10);
    const auto h = digits(bytes, 11, 2);
    const auto m = digits(bytes, 14, 2);
    if (!h || !m)
        return std::nullopt;
    hour = *h;
    minute = *m;
    if (bytes.size() < 17)
        return finish();

    qsizetype next = 16;
    if (bytes[16] == ':') {
        if (const auto s = digits(bytes, 17, 2)) {
            second = *s;
            next = 19;
            if (bytes.size() < 20)
                return finish();
        }
    }
    if (next < bytes.size() && bytes[next] == '.') {
        // Each digit weighs a tenth of the one before: .25 gives 2 * 0.1 + 5 * 0.01.
        double weight = 0.1;
        qsizetype i = next + 1;
        for (; i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9'; ++i) {
            fraction += (bytes[i] - '0') * weight;
            weight /= 10;
        }
        if (i >= bytes.size())
            return finish();
        return zoneAt(i);
    }
    return zoneAt(next);
}

std::optional<Instant> parse(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    return parse(QStringView(*text));
}

QString format(Instant instant)
{
    // Rounding before the split lets 59.9996 s carry into the next minute; rounding the
    // millisecond part alone could print 1000.
    double scaled = std::round(instant.secondsSince1970 * 1000.0);
    if (!std::isfinite(scaled))
        scaled = 0;
    // The clamp keeps the value inside the 64-bit range, outside which the cast would be
    // undefined.
    const auto milliseconds = static_cast<std::int64_t>(std::clamp(scaled, -9.2e18, 9.2e18));
    // Flooring keeps the remainders non-negative before 1970: -1 ms gives second -1 and
    // millisecond 999, so 23:59:59.999 of the previous day.
    const std::int64_t wholeSeconds = CivilCalendar::floorDiv(milliseconds, 1000);
    const auto millisecondPart = static_cast<int>(milliseconds - wholeSeconds * 1000);
    const std::int64_t days = CivilCalendar::floorDiv(wholeSeconds, 86400);
    const auto secondOfDay = static_cast<int>(wholeSeconds - days * 86400);
    const auto ymd = CivilCalendar::civilFromDays(days);
    return QString::asprintf("%04lld-%02d-%02dT%02d:%02d:%02d.%03dZ", static_cast<long long>(ymd.year), ymd.month,
                             ymd.day, secondOfDay / 3600, secondOfDay / 60 % 60, secondOfDay % 60, millisecondPart);
}

} // namespace Timestamp
