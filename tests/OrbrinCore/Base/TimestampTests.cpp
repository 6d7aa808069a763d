/*
 * Checks the reading of timestamps in several ISO-like spellings into seconds since 1970, and
 * their printing as UTC with three decimals. Reading is lenient about separators, offsets and
 * missing seconds, and unusable text gives an empty optional. Printing loses anything finer than a
 * millisecond, which the round trip allows for.
 */
#include "OrbrinCore/Base/Timestamp.h"

#include <gtest/gtest.h>

namespace {

// 2024-05-06T07:08:09Z
constexpr double base = 1714979289.0;

struct ParseCase {
    const char* text;
    std::optional<double> seconds;
};

std::ostream& operator<<(std::ostream& os, const ParseCase& c)
{
    return os << '"' << c.text << '"';
}

class TimestampParse : public ::testing::TestWithParam<ParseCase> { };

// Near 1.7 billion seconds, neighbouring doubles lie about 0.24 microseconds apart, so the match
// is made to within one microsecond and not exactly.
TEST_P(TimestampParse, Reads)
{
    const auto parsed = Timestamp::parse(QString::fromUtf8(GetParam().text));
    if (!GetParam().seconds) {
        EXPECT_EQ(parsed, std::nullopt);
        return;
    }
    ASSERT_TRUE(parsed.has_value());
    EXPECT_NEAR(parsed->secondsSince1970, *GetParam().seconds, 1e-6);
}

// Text without an offset is read as UTC, and a date alone means midnight. An offset is subtracted:
// 09:08:09 at +02:00 is 07:08:09 UTC. If only the offset's minutes are unreadable, its hours still
// count, so "+02:xx" gives base - 7200, but "+xx" is refused.
INSTANTIATE_TEST_SUITE_P(Cases, TimestampParse, ::testing::Values(
    ParseCase {"2024-05-06T07:08:09.123Z", base + 0.123},
    ParseCase {"2024-05-06 07:08:09.123+00", base + 0.123},
    ParseCase {"2024-05-06T09:08:09.123+02:00", base + 0.123},
    ParseCase {"2024-05-06T09:08:09.123+0200", base + 0.123},
    ParseCase {"2024-05-06T07:08:09.123456789+00:00", base + 0.123456789},
    ParseCase {"2024-05-06T07:08:09", base},
    ParseCase {"2024-05-06T07:08:09Z", base},
    ParseCase {"2024-05-06T02:08:09-05:00", base},
    ParseCase {"2024-05-06", base - 7 * 3600 - 8 * 60 - 9},
    ParseCase {"2024-05-06Z", base - 7 * 3600 - 8 * 60 - 9},
    ParseCase {"2024-05-06+02:00", base - 7 * 3600 - 8 * 60 - 9 - 7200},
    ParseCase {"2024-05-06T07:08", base - 9},
    ParseCase {"2024-05-06T07:08Z", base - 9},
    ParseCase {"2024-05-06T07", std::nullopt},
    ParseCase {"2024-05-06T07:08:09+xx", std::nullopt},
    ParseCase {"2024-05-06T07:08:09+02:xx", base - 7200},
    ParseCase {"2024/05/06", base - 7 * 3600 - 8 * 60 - 9},
    ParseCase {"24-05-06", std::nullopt},
    ParseCase {"", std::nullopt},
    ParseCase {"2024-05-06T07:08:09.", base},
    ParseCase {"garbage text", std::nullopt}));

} // namespace

TEST(Timestamp, NoTextGivesNone)
{
    EXPECT_EQ(Timestamp::parse(std::optional<QString>()), std::nullopt);
}

TEST(Timestamp, FormatsRoundedToTheMillisecond)
{
    // Halves move away from zero: 0.5 ms becomes 1 ms, and -1.5 ms becomes -2 ms, which prints as
    // .998 of the second before the epoch.
    EXPECT_EQ(Timestamp::format(Instant::fromSeconds(0.0005)), QStringLiteral("1970-01-01T00:00:00.001Z"));
    EXPECT_EQ(Timestamp::format(Instant::fromSeconds(0.0004)), QStringLiteral("1970-01-01T00:00:00.000Z"));
    EXPECT_EQ(Timestamp::format(Instant::fromSeconds(-0.0015)), QStringLiteral("1969-12-31T23:59:59.998Z"));
    EXPECT_EQ(Timestamp::format(Instant::fromSeconds(base + 0.123)), QStringLiteral("2024-05-06T07:08:09.123Z"));
}

TEST(Timestamp, ParsingTheFormatGivesTheInstantBack)
{
    for (const double seconds : {0.0, base + 0.4567, -86400.25, 4102444800.999}) {
        const auto back = Timestamp::parse(Timestamp::format(Instant::fromSeconds(seconds)));
        ASSERT_TRUE(back.has_value());
        // The expected value is rounded to milliseconds first, since .4567 is printed as .457 and
        // cannot come back unchanged.
        EXPECT_NEAR(back->secondsSince1970, std::round(seconds * 1000) / 1000, 1e-6) << seconds;
    }
}
