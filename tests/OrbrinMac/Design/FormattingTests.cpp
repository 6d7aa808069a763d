/*
 * Checks the functions that turn durations, due dates, mentions, counts and elapsed time into
 * display text. Most take the current day, the moment or the locale as arguments, so the tests
 * pass fixed values and do not depend on the clock. Where wording comes from the catalogue, the
 * expected text is built through the same localisation layer, which lets the tests hold in
 * whatever language is current.
 */
#include "OrbrinMac/Design/Formatting.h"

#include "OrbrinCore/Localisation/L10n/App.h"
#include "OrbrinCore/Localisation/L10nTable.h"

#include "tests/OrbrinMac/Design/DesignTestSupport.h"

namespace {

// Input is in minutes, and a part that is zero is dropped: 120 gives hours alone and 45 minutes
// alone. Zero itself still shows as 0 minutes.
TEST(Formatting, DurationInHoursAndMinutes)
{
    EXPECT_EQ(durationText(90), L10n::App::Mac::hMin(1, 30));
    EXPECT_EQ(durationText(120), L10n::App::Mac::h3(2));
    EXPECT_EQ(durationText(45), L10n::App::Mac::min(45));
    EXPECT_EQ(durationText(0), L10n::App::Mac::min(0));
}

// The nearest days have words, further days up to 6 ahead show the weekday, and from 7 on a date
// is shown, because the weekday would then be the same as today's. The year appears only when it
// differs from today's.
TEST(Formatting, DueTextByOffsetAndColour)
{
    const QLocale english(QLocale::English, QLocale::UnitedKingdom);
    const QDate today(2026, 3, 2); // a Monday
    EXPECT_EQ(dueText(today, today, false, english), (DueText {FormattingTexts::today(), "InkMuted"}));
    EXPECT_EQ(dueText(today.addDays(-1), today, false, english), (DueText {FormattingTexts::yesterday(), "Warn"}));
    EXPECT_EQ(dueText(today.addDays(1), today, false, english).text, FormattingTexts::tomorrow());
    EXPECT_EQ(dueText(today.addDays(6), today, false, english).text, "Sunday");
    EXPECT_EQ(dueText(today.addDays(7), today, false, english).text, "9 Mar");
    EXPECT_EQ(dueText(today.addDays(-2), today, false, english), (DueText {"28 Feb", "Warn"}));
    // The third argument switches off the warning colour of a past date and leaves its text alone.
    EXPECT_EQ(dueText(today.addDays(-2), today, true, english), (DueText {"28 Feb", "InkMuted"}));
    EXPECT_EQ(dueText(QDate(2027, 3, 2), today, false, english).text, "2 Mar 2027");
}

TEST(Formatting, MentionsNeedALowerCaseIdentifier)
{
    const QString id = QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e");
    const QColor accent("#2160e0");
    // Text around a mention is escaped and line breaks become <br>, while the markup of the
    // mention itself stays real HTML. The identifier must not reach the output.
    const QString html = mentionRichText(QStringLiteral("<b>@[Anna Novak](%1), look\nthere").arg(id), accent);
    EXPECT_TRUE(html.startsWith("&lt;b&gt;<span"));
    EXPECT_TRUE(html.contains("#2160e0"));
    EXPECT_TRUE(html.contains("@Anna Novak</span>, look<br>there"));
    EXPECT_FALSE(html.contains(id));
    // An upper-case identifier is no mention: the stored form stays plain.
    const QString upper = QStringLiteral("@[Anna](0F8FAD5B-D9CB-469F-A165-70867728950E)");
    EXPECT_EQ(mentionRichText(upper, accent), upper.toHtmlEscaped());
    EXPECT_EQ(mentionRichText(QStringLiteral("plain"), accent), "plain");
}

// Only the plain count matters, not its last digit: 21 and 22 take the "many" form, as do zero and
// negative numbers.
TEST(Formatting, PluralFormsByCountOnly)
{
    const std::pair<qint64, const char*> cases[] {{1, "one"}, {2, "few"}, {4, "few"}, {5, "many"}, {0, "many"},
        {11, "many"}, {21, "many"}, {22, "many"}, {-1, "many"}};
    for (const auto& [count, form] : cases)
        EXPECT_EQ(pluralForm(count, "one", "few", "many"), QString::fromLatin1(form)) << count;
}

TEST(Formatting, ElapsedShortAndLong)
{
    const QDateTime from(QDate(2026, 3, 2), QTime(8, 0), Qt::UTC);
    // Seconds are cut off, not rounded: 59 s is 0 min and 3599 s is 59 min. 7260 s is 121 minutes,
    // so 2 h 1 min, and an end before the start counts as 0.
    const std::vector<std::tuple<qint64, QString, QList<qint64>>> shorts {{0, "app.mac.min", {0}}, {59, "app.mac.min", {0}},
        {60, "app.mac.min", {1}}, {3599, "app.mac.min", {59}}, {3600, "app.mac.h3", {1}}, {5400, "app.mac.hMin", {1, 30}},
        {7260, "app.mac.hMin", {2, 1}}, {-600, "app.mac.min", {0}}};
    // The text is the key's text with the numbers; "%lld min" is its own format.
    const auto expectedText = [](const QString& key, const QList<qint64>& args) {
        if (key == "%lld min")
            return FormattingTexts::minuteForm(args[0]);
        L10nTable::Arguments arguments;
        for (const qint64 n : args)
            arguments.append(L10nTable::Argument::number(n));
        return L10nTable::text(key, arguments, L10nTable::currentLanguage());
    };
    for (const auto& [seconds, key, args] : shorts) {
        const auto text = elapsedShort(from, from.addSecs(seconds));
        EXPECT_EQ(text.key, key) << seconds;
        EXPECT_EQ(text.arguments, args) << seconds;
        EXPECT_EQ(text.text, expectedText(key, args)) << seconds;
    }
    // The long form uses one unit and rounds down, so 2 h 59 min is 2 hours and 47 h 59 min is 1
    // day. Its minutes never start at 0: 20 s already counts as 1.
    const std::vector<std::tuple<qint64, QString, QList<qint64>>> longs {{20, "%lld min", {1}},
        {(2 * 60 + 59) * 60, "app.mac.h3", {2}}, {(23 * 60 + 59) * 60, "app.mac.h3", {23}}, {24 * 3600, "app.mac.d2", {1}},
        {(47 * 60 + 59) * 60, "app.mac.d2", {1}}, {48 * 3600, "app.mac.d2", {2}}};
    for (const auto& [seconds, key, args] : longs) {
        const auto text = elapsedLong(from, from.addSecs(seconds));
        EXPECT_EQ(text.key, key) << seconds;
        EXPECT_EQ(text.arguments, args) << seconds;
        EXPECT_EQ(text.text, expectedText(key, args)) << seconds;
    }
}

// Without a catalogue entry the minute form shows its key as written, with
// the number put in; never the bare placeholder.
TEST(Formatting, MinuteFormFillsInItsNumber)
{
    const QString key = QStringLiteral("%lld min");
    // A translated entry may word the minutes freely, so the literal expectation below holds only
    // without one.
    if (L10nTable::hasLocalization(key, L10nTable::currentLanguage()))
        GTEST_SKIP() << "the catalogue words the minute form";
    const auto language = L10nTable::currentLanguage();
    EXPECT_EQ(FormattingTexts::minuteForm(7), L10nTable::formatNumber(7, language) + " min");
    // 1200 goes through formatNumber because the grouping of thousands depends on the language.
    EXPECT_EQ(FormattingTexts::minuteForm(1200), L10nTable::formatNumber(1200, language) + " min");
}

// Czech locale data writes weekdays in lower case, so the capital must come from the function. The
// exact abbreviation is left open there, and only its first letter and the date after it are
// checked.
TEST(Formatting, WeekdayShortCapitalisesTheLocaleAbbreviation)
{
    EXPECT_EQ(weekdayShort(QDate(2026, 3, 2), QLocale(QLocale::English)), "Mon 2. 3.");
    const QString czech = weekdayShort(QDate(2026, 3, 2), QLocale(QLocale::Czech));
    EXPECT_TRUE(czech.at(0).isUpper()) << czech.toStdString();
    EXPECT_TRUE(czech.endsWith(" 2. 3.")) << czech.toStdString();
    // The day on which the clocks change keeps its weekday.
    EXPECT_EQ(weekdayShort(QDate(2026, 3, 29), QLocale(QLocale::English)), "Sun 29. 3.");
}

} // namespace
