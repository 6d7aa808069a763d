/*
 * Converts calendar days to and from text, instants and JSON, and does day arithmetic. Arithmetic
 * turns the three fields into a day number counted from 1970-01-01 and back through CivilCalendar,
 * without a time zone. A zone matters only when a day is taken from an instant or joined with a
 * clock time, which compose() does for startOfDay() and dateAt().
 */
#include "OrbrinCore/Base/CalendarDay.h"

#include "OrbrinCore/Base/CivilCalendar.h"
#include "OrbrinCore/JSON/JSONCodec.h"

#include <QDate>
#include <QTextBoundaryFinder>

#include <cmath>

namespace {

constexpr std::int64_t secondsPerDay = 86400;
// QDate counts Julian days; adding this to a day number, which is 0 for 1970-01-01, gives the
// Julian day.
constexpr std::int64_t julianDayOf1970 = 2440588;

std::int64_t dayNumber(const CalendarDay& d)
{
    return CivilCalendar::daysFromCivil(d.year, d.month, d.day);
}

// An optional '+', then base-10 digits, fitting an int.
std::optional<int> parseInteger(QStringView piece)
{
    if (piece.startsWith(QLatin1Char('+')))
        piece = piece.mid(1);
    if (piece.isEmpty())
        return std::nullopt;
    long long value = 0;
    for (QChar c : piece) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        value = value * 10 + (c.unicode() - '0');
        // Checking after each digit keeps `value` small enough that the next multiplication cannot
        // overflow long long.
        if (value > std::numeric_limits<int>::max())
            return std::nullopt;
    }
    return static_cast<int>(value);
}

// The first ten user-perceived characters, or none when there are fewer.
std::optional<QStringView> firstTenCharacters(QStringView text)
{
    bool ascii = true;
    // Eleven units are checked, not ten, because a combining mark in eleventh place belongs to the
    // tenth character.
    for (qsizetype i = 0; i < std::min<qsizetype>(text.size(), 11) && ascii; ++i)
        ascii = text[i].unicode() < 0x80;
    if (ascii)
        return text.size() < 10 ? std::nullopt : std::optional(text.left(10));
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.toString());
    int count = 0;
    while (finder.toNextBoundary() != -1) {
        if (++count == 10)
            return text.left(finder.position());
    }
    return std::nullopt;
}

Instant compose(const CalendarDay& d, int hour, int minute, const QTimeZone& zone, bool& ok)
{
    const std::int64_t totalMinutes = std::int64_t(hour) * 60 + minute;
    // Times outside the day carry into neighbouring days. Hour 25, minute 30 is 1530 minutes:
    // offset 1, minute 90, so 01:30 on the next day. Minute -30 of hour 0 gives offset -1 and
    // minute 1410, so 23:30 on the day before; plain division would give offset 0 and a negative
    // minute.
    const std::int64_t dayOffset = CivilCalendar::floorDiv(totalMinutes, 1440);
    const std::int64_t minuteOfDay = totalMinutes - dayOffset * 1440;
    const QDate date = QDate::fromJulianDay(dayNumber(d) + dayOffset + julianDayOf1970);
    const QDateTime dateTime(date, QTime(static_cast<int>(minuteOfDay / 60), static_cast<int>(minuteOfDay % 60)), zone);
    ok = date.isValid() && dateTime.isValid();
    return ok ? Instant::fromDateTime(dateTime) : Instant {};
}

} // namespace

std::optional<CalendarDay> CalendarDay::fromString(QStringView text)
{
    const auto head = firstTenCharacters(text);
    if (!head)
        return std::nullopt;
    // Time text after the tenth character is already cut off, so "2024-01-05T10:00" parses, while
    // "2024-1-5" has only eight characters and was refused above. Empty pieces are skipped, so
    // doubled dashes count as one.
    const auto pieces = head->split(QLatin1Char('-'), Qt::SkipEmptyParts);
    if (pieces.size() != 3)
        return std::nullopt;
    const auto year = parseInteger(pieces[0]);
    const auto month = parseInteger(pieces[1]);
    const auto day = parseInteger(pieces[2]);
    // The day is not checked against the month's length: 2023-02-31 is accepted, string() returns
    // it unchanged, and day arithmetic treats it as March 3.
    if (!year || !month || !day || *month < 1 || *month > 12 || *day < 1 || *day > 31)
        return std::nullopt;
    return CalendarDay {*year, *month, *day};
}

std::optional<CalendarDay> CalendarDay::fromString(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    return fromString(QStringView(*text));
}

CalendarDay CalendarDay::fromInstant(Instant instant, const QTimeZone& zone)
{
    const QDate date = instant.toDateTime(zone).date();
    if (!date.isValid())
        return {1970, 1, 1};
    return {date.year(), date.month(), date.day()};
}

QString CalendarDay::string() const
{
    return QString::asprintf("%04d-%02d-%02d", year, month, day);
}

Instant CalendarDay::noon() const
{
    return Instant::fromSeconds(static_cast<double>(dayNumber(*this) * secondsPerDay + secondsPerDay / 2));
}

Instant CalendarDay::startOfDay(const QTimeZone& zone) const
{
    bool ok = false;
    const Instant instant = compose(*this, 0, 0, zone, ok);
    // A day that cannot be placed in the zone gives the default instant, 1970-01-01 00:00 UTC.
    return ok ? instant : Instant {};
}

Instant CalendarDay::dateAt(int hour, int minute, const QTimeZone& zone) const
{
    bool ok = false;
    const Instant instant = compose(*this, hour, minute, zone, ok);
    // When the clock time cannot be formed, the start of the same day stands in.
    return ok ? instant : startOfDay(zone);
}

CalendarDay CalendarDay::addingDays(int n) const
{
    const auto ymd = CivilCalendar::civilFromDays(dayNumber(*this) + n);
    return {static_cast<int>(ymd.year), ymd.month, ymd.day};
}

int CalendarDay::daysBetween(CalendarDay from, CalendarDay to)
{
    // Both noons lie whole days apart, so rounding only removes floating-point error. The result
    // is negative when `to` is earlier.
    return static_cast<int>(std::round(to.noon().secondsSince(from.noon()) / static_cast<double>(secondsPerDay)));
}

int CalendarDay::weekday() const
{
    // 1970-01-01 was a Thursday.
    const std::int64_t days = dayNumber(*this);
    // Adding 3 makes Monday the zero of the remainder: day 0 gives 3 + 1 = 4, Thursday. floorDiv
    // keeps earlier days in range: day -4 gives -1 + 7 + 1 = 7, Sunday.
    return static_cast<int>(days + 3 - CivilCalendar::floorDiv(days + 3, 7) * 7) + 1;
}

CalendarDay CalendarDay::startOfWeek() const
{
    return addingDays(1 - weekday());
}

CalendarDay CalendarDay::fromJSON(const QJsonValue& value, JSONCodec::Decoder& decoder)
{
    const QString text = JSONCodec::decodeValue<QString>(value, decoder);
    if (const auto day = fromString(QStringView(text)))
        return *day;
    // Nothing is returned after this call, so fail() must not return.
    decoder.fail(JSONCodec::DecodingError::Kind::dataCorrupted, QStringLiteral("Not a calendar day: ") + text);
}

QJsonValue CalendarDay::toJSON() const
{
    return string();
}
