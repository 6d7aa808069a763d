/*
 * Exercises a calendar date made of year, month and day, without a time or zone of its own. The
 * tests cover reading and printing its text form, day arithmetic, weekdays, conversion to and from
 * instants in a given zone, and its JSON form. Dates are not validated when made, so several cases
 * fix what happens to a day such as 31 February.
 */
#include "OrbrinCore/Base/CalendarDay.h"
#include "OrbrinCore/JSON/JSONCodec.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {

// An empty expected value marks text that must be refused.
struct ParseCase {
    const char* text;
    std::optional<CalendarDay> expected;
};

// GoogleTest prints a failing parameter with this operator, so a report shows the text being
// parsed and not raw bytes.
std::ostream& operator<<(std::ostream& os, const ParseCase& c)
{
    return os << '"' << c.text << '"';
}

class CalendarDayParse : public ::testing::TestWithParam<ParseCase> { };

// Text after the tenth character is ignored, so a full timestamp gives its date. Characters here
// are what a reader sees, not code units: an accent following "05" joins the 5, the tenth
// character is then no digit, and the text is refused. The month must lie in 1 to 12 and the day
// must not be 0, but 31 February passes because the month's length is not checked.
TEST_P(CalendarDayParse, ReadsTheFirstTenCharacters)
{
    EXPECT_EQ(CalendarDay::fromString(QString::fromUtf8(GetParam().text)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, CalendarDayParse, ::testing::Values(
    ParseCase {"2024-03-05", CalendarDay {2024, 3, 5}},
    ParseCase {"2024-03-05T10:00:00Z", CalendarDay {2024, 3, 5}},
    ParseCase {"2024-3-5", std::nullopt},
    ParseCase {"2024-03-5x", std::nullopt},
    ParseCase {"2024--3-05", CalendarDay {2024, 3, 5}},
    ParseCase {"2024-13-01", std::nullopt},
    ParseCase {"2024-02-00", std::nullopt},
    ParseCase {"2024-02-31", CalendarDay {2024, 2, 31}},
    ParseCase {"+2024-03-05", std::nullopt},
    ParseCase {"2024-+3-05", CalendarDay {2024, 3, 5}},
    ParseCase {"31.12.2024", std::nullopt},
    ParseCase {"2024-03-0\xCC\x81x", std::nullopt},
    ParseCase {"2024-03-05\xCC\x81", std::nullopt},
    ParseCase {"", std::nullopt}));

} // namespace

TEST(CalendarDay, NoTextGivesNone)
{
    EXPECT_EQ(CalendarDay::fromString(std::optional<QString>()), std::nullopt);
}

TEST(CalendarDay, TextFormPadsAndPrintsAllYearDigits)
{
    EXPECT_EQ((CalendarDay {5, 3, 7}).string(), QStringLiteral("0005-03-07"));
    EXPECT_EQ((CalendarDay {12345, 1, 2}).string(), QStringLiteral("12345-01-02"));
}

TEST(CalendarDay, AddsDaysAcrossMonthsAndYears)
{
    // 2024 is a leap year, so two days after 28 February pass through the 29th and end on 1 March.
    EXPECT_EQ((CalendarDay {2024, 2, 28}).addingDays(2), (CalendarDay {2024, 3, 1}));
    EXPECT_EQ((CalendarDay {2024, 3, 1}).addingDays(-1), (CalendarDay {2024, 2, 29}));
    EXPECT_EQ((CalendarDay {2023, 12, 31}).addingDays(1), (CalendarDay {2024, 1, 1}));
    // A day past the month's end, as made unchecked, rolls into the next month.
    EXPECT_EQ((CalendarDay {2024, 2, 31}).addingDays(0), (CalendarDay {2024, 3, 2}));
}

TEST(CalendarDay, DaysBetweenIgnoresClockChanges)
{
    EXPECT_EQ(CalendarDay::daysBetween({2024, 3, 30}, {2024, 3, 31}), 1);
    EXPECT_EQ(CalendarDay::daysBetween({2024, 3, 31}, {2024, 3, 30}), -1);
    EXPECT_EQ(CalendarDay::daysBetween({2023, 1, 1}, {2024, 1, 1}), 365);
    const QTimeZone prague("Europe/Prague");
    // Prague clocks go forward on 31 March 2024. From the start of the 30th to 23:30 on the 31st
    // only 46.5 hours pass, and the result must still be one day.
    const auto a = CalendarDay::fromInstant((CalendarDay {2024, 3, 30}).startOfDay(prague), prague);
    const auto b = CalendarDay::fromInstant((CalendarDay {2024, 3, 31}).dateAt(23, 30, prague), prague);
    EXPECT_EQ(CalendarDay::daysBetween(a, b), 1);
}

TEST(CalendarDay, WeekdayAndStartOfWeek)
{
    // Weekdays run from 1 for Monday to 7 for Sunday, so a Sunday belongs to the week that began
    // six days earlier.
    EXPECT_EQ((CalendarDay {2024, 1, 1}).weekday(), 1);
    EXPECT_EQ((CalendarDay {2024, 1, 7}).weekday(), 7);
    EXPECT_EQ((CalendarDay {2024, 1, 7}).startOfWeek(), (CalendarDay {2024, 1, 1}));
    // The day before the epoch has a negative day number, where a plain remainder would give a
    // wrong weekday.
    EXPECT_EQ((CalendarDay {1969, 12, 31}).weekday(), 3);
    EXPECT_EQ((CalendarDay {2024, 1, 1}).startOfWeek(), (CalendarDay {2024, 1, 1}));
}

TEST(CalendarDay, DayOfAnInstantDependsOnTheZone)
{
    // In January Prague is one hour ahead of UTC, so 23:30 UTC is already 00:30 on the next day
    // there.
    const Instant late = (CalendarDay {2024, 1, 1}).dateAt(23, 30, QTimeZone::utc());
    EXPECT_EQ(CalendarDay::fromInstant(late, QTimeZone::utc()), (CalendarDay {2024, 1, 1}));
    EXPECT_EQ(CalendarDay::fromInstant(late, QTimeZone(3600)), (CalendarDay {2024, 1, 2}));
    EXPECT_EQ(CalendarDay::fromInstant(late, QTimeZone("Europe/Prague")), (CalendarDay {2024, 1, 2}));
}

TEST(CalendarDay, ComposesInstants)
{
    const CalendarDay day {2024, 7, 1};
    // With no zone given, noon is 12:00 UTC.
    EXPECT_EQ(day.noon().secondsSince1970, 1719835200.0);
    const QTimeZone prague("Europe/Prague");
    EXPECT_EQ(day.startOfDay(prague).secondsSince1970, 1719784800.0); // 22:00 UTC the day before
    EXPECT_EQ(day.dateAt(9, 15, prague).secondsSince1970, 1719784800.0 + 9 * 3600 + 15 * 60);
    // Out-of-range hours roll into the next day.
    EXPECT_EQ(day.dateAt(25, 0, QTimeZone::utc()), (CalendarDay {2024, 7, 2}).dateAt(1, 0, QTimeZone::utc()));
}

TEST(CalendarDay, OrdersAndHashesByValue)
{
    EXPECT_LT((CalendarDay {2024, 1, 31}), (CalendarDay {2024, 2, 1}));
    EXPECT_LT((CalendarDay {2023, 12, 31}), (CalendarDay {2024, 1, 1}));
    QSet<CalendarDay> set {{2024, 1, 1}, {2024, 1, 1}, {2024, 1, 2}};
    EXPECT_EQ(set.size(), 2);
}

TEST(CalendarDay, CodesAsJSONString)
{
    EXPECT_EQ(JSONCodec::decode<CalendarDay>("\"2024-03-05\""), (CalendarDay {2024, 3, 5}));
    EXPECT_EQ(JSONCodec::encode(CalendarDay {2024, 3, 5}), QByteArray("\"2024-03-05\""));
    // EXPECT_THROW checks only the type; catching by hand lets the test read the message and the
    // kind too.
    try {
        JSONCodec::decode<CalendarDay>("\"31.12.2024\"");
        FAIL();
    } catch (const JSONCodec::DecodingError& e) {
        EXPECT_EQ(e.description(), QStringLiteral("Not a calendar day: 31.12.2024"));
        EXPECT_EQ(e.kind(), JSONCodec::DecodingError::Kind::dataCorrupted);
    }
    EXPECT_THROW(JSONCodec::decode<CalendarDay>("20240305"), JSONCodec::DecodingError);
}
