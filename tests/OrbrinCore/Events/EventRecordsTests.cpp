/*
 * Checks how event records are parsed, compared, validated and turned into times. The key, reply,
 * place and agenda-id tests feed in text and compare the typed result, with malformed text giving
 * an empty optional or a fallback. The draft and series tests build instants through at() and read
 * them back in a named zone, because days and start times depend on the zone passed in. Tests
 * share just the constants and helpers in the anonymous namespace, so their order does not matter.
 */
#include "OrbrinCore/Events/EventDetail.h"
#include "OrbrinCore/Events/EventDraft.h"
#include "OrbrinCore/Calendar/AgendaEntry.h"
#include "OrbrinCore/Events/EventKey.h"
#include "OrbrinCore/Events/EventSeriesMath.h"
#include "OrbrinCore/Events/MeetingPlace.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace {

const QString uuid = QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e");

// Takes just the date and time of day from the parsed text and rebuilds them in the given zone.
// Text with no offset parses as local time, so using it directly would tie the results to the
// machine's zone.
Instant at(const char* iso, const QTimeZone& zone)
{
    return Instant::fromDateTime(QDateTime(QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate).date(),
                                           QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate).time(), zone));
}

const QTimeZone prague("Europe/Prague");

AgendaEntry entry(const QString& id, AgendaEntry::Source source)
{
    AgendaEntry e;
    e.id = id;
    e.source = source;
    return e;
}

} // namespace

TEST(EventKey, TextFormRoundTrips)
{
    const EventKey upper(uuid.toUpper());
    EXPECT_EQ(upper, EventKey(uuid));
    EXPECT_EQ(upper.description(), uuid);
    const EventKey occurrence(uuid, CalendarDay {2026, 3, 9});
    EXPECT_EQ(occurrence.description(), uuid + "_2026-03-09");
    EXPECT_EQ(EventKey::parse(occurrence.description()), occurrence);
    EXPECT_EQ(EventKey::parse(uuid.toUpper()), upper);
    EXPECT_EQ(qHash(EventKey(uuid.toUpper())), qHash(EventKey(uuid)));
}

TEST(EventKey, RejectsMalformedTexts)
{
    // In order: an underscore with no day, a one-digit month, text after the day, month 13, a
    // first group of seven digits, a first group with the non-hex letter g, empty text, and a day
    // with no UUID.
    const QList<QString> bad = {
        uuid + "_", uuid + "_2026-3-09", uuid + "_2026-03-09_x", uuid + "_2026-13-01",
        "0f8fad5-d9cb-469f-a165-70867728950e", "0f8fad5g-d9cb-469f-a165-70867728950e", "", "_2026-03-09",
    };
    for (const QString& text : bad)
        EXPECT_EQ(EventKey::parse(text), std::nullopt) << text.toStdString();
    // The three bytes are UTF-8 for U+FF10, the fullwidth zero. It replaces the leading 0, so the
    // length stays at 36, and isUUID accepts it as a digit.
    EXPECT_TRUE(EventKey::isUUID(QString::fromUtf8("\xEF\xBC\x90") + uuid.mid(1)));
}

TEST(EventResponse, StoredWordsAndChoices)
{
    // Synonyms map to one reply and matching is case-sensitive: Accepted with a capital falls back
    // to pending, as do empty and unknown words.
    const std::vector<std::pair<QString, EventResponse>> cases = {
        {"yes", EventResponse::yes},     {"accepted", EventResponse::yes},   {"maybe", EventResponse::maybe},
        {"tentative", EventResponse::maybe}, {"no", EventResponse::no},      {"declined", EventResponse::no},
        {"Accepted", EventResponse::pending}, {"", EventResponse::pending}, {"needsAction", EventResponse::pending},
    };
    for (const auto& [word, response] : cases)
        EXPECT_EQ(EventResponses::fromStored(word), response) << word.toStdString();
    EXPECT_EQ(EnumText::raw(EventResponse::maybe), QStringLiteral("maybe"));
    EXPECT_EQ(EnumText::from<EventResponse>(u"accepted"), std::nullopt);
    EXPECT_EQ(EnumText::raw(EventScope::thisOccurrence), QStringLiteral("this"));
}

TEST(EventDetail, AttendeeLookupTakesTheFirst)
{
    EventDetail detail;
    detail.attendees = {{"u1", "Ana", EventResponse::yes}, {"u1", "Ana again", EventResponse::no}};
    EXPECT_EQ(detail.attendee("u1")->name, QStringLiteral("Ana"));
    EXPECT_EQ(detail.attendee("u2"), std::nullopt);
    detail.location = " https://meet.google.com/abc-defg-hij\n";
    EXPECT_EQ(detail.place()->label, QStringLiteral("Google Meet"));
    // The copy differs in its series alone, so this fails if equality leaves that field out.
    auto other = detail;
    other.series = EventDetail::Series {"s", {2026, 1, 1}, {2026, 1, 1}, prague, true};
    EXPECT_NE(detail, other);
}

TEST(EventDraft, Validity)
{
    const Instant start = Instant::fromSeconds(1'800'000'000);
    auto draft = [&](QString title, double minutes, bool allDay = false, QString location = {}) {
        EventDraft d;
        d.title = std::move(title);
        d.startsAt = start;
        d.endsAt = start.adding(minutes * 60);
        d.allDay = allDay;
        d.location = std::move(location);
        return d;
    };
    // The title is trimmed before its length is checked, so 200 letters with spaces around them
    // pass and 201 fail. A timed draft must last 5 to 1440 minutes, both included: 4 + 59/60
    // minutes is 299 seconds, one short. The all-day draft passes although its end lies before its
    // start.
    const std::vector<std::pair<EventDraft, bool>> cases = {
        {draft("Call", 30), true},
        {draft(" \n\t ", 30), false},
        {draft("  " + QString(200, 'x') + "  ", 30), true},
        {draft(QString(201, 'x'), 30), false},
        {draft("Call", 30, false, QString(201, 'x')), false},
        {draft("Call", 5), true},
        {draft("Call", 1440), true},
        {draft("Call", 4 + 59.0 / 60), false},
        {draft("Call", 1441), false},
        {draft("Call", -30), false},
        {draft("Trip", -600, true), true},
    };
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(cases[i].first.isValid(), cases[i].second) << i;
}

TEST(EventDraft, FormRoundsAndClamps)
{
    const QTimeZone utc = QTimeZone::utc();
    struct Case {
        const char* from;
        const char* to;
        bool allDay;
        EventDraft::Form expected;
    };
    // Expected values are the day, the start in minutes after midnight and the duration in
    // minutes. In the first row the start drops its 40 seconds (600, not 601), while 29 min 30 s
    // rounds up to 30. Durations are held to 5..1440: 2 minutes and a negative hour become 5, 26
    // hours become 1440. The all-day draft has no start and reports 60.
    const std::vector<Case> cases = {
        {"2026-05-04T10:00:40", "2026-05-04T10:30:10", false, {{2026, 5, 4}, 600, 30}},
        {"2026-05-04T10:00:00", "2026-05-04T10:02:00", false, {{2026, 5, 4}, 600, 5}},
        {"2026-05-04T10:00:00", "2026-05-05T12:00:00", false, {{2026, 5, 4}, 600, 1440}},
        {"2026-05-04T10:00:00", "2026-05-04T09:00:00", false, {{2026, 5, 4}, 600, 5}},
        {"2026-05-04T23:58:00", "2026-05-05T00:28:00", false, {{2026, 5, 4}, 1438, 30}},
        {"2026-05-04T15:00:00", "2026-05-07T10:00:00", true, {{2026, 5, 4}, std::nullopt, 60}},
    };
    for (const Case& c : cases) {
        EventDraft d;
        d.title = "x";
        d.allDay = c.allDay;
        d.startsAt = at(c.from, utc);
        d.endsAt = at(c.to, utc);
        EXPECT_EQ(d.form(utc), c.expected) << c.from;
    }

    EventDraft allDay;
    allDay.allDay = true;
    allDay.startsAt = at("2026-05-04T15:00:00", prague);
    allDay.endsAt = at("2026-05-07T10:00:00", prague);
    // For an all-day draft the span covers the start day alone, midnight to midnight, although the
    // end lies three days later.
    const auto s = allDay.span(prague);
    EXPECT_EQ(s.startsAt, at("2026-05-04T00:00:00", prague));
    EXPECT_EQ(s.endsAt, at("2026-05-05T00:00:00", prague));
}

TEST(EventDraft, StartMinuteCountsRealMinutesOnADaylightSavingDay)
{
    EventDraft d;
    d.title = "x";
    // Prague clocks jump from 02:00 to 03:00 on this day, so 10:00 is nine real hours after
    // midnight: 9 * 60 = 540, where the clock face would suggest 600.
    d.startsAt = at("2026-03-29T10:00:00", prague);
    d.endsAt = d.startsAt.adding(3600);
    const auto form = d.form(prague);
    EXPECT_EQ(form.day, (CalendarDay {2026, 3, 29}));
    EXPECT_EQ(form.start, 540);
    EXPECT_EQ(form.duration, 60);
}

TEST(EventSeriesMath, KeepsLocalStartAcrossDaylightSaving)
{
    // The series starts in winter time (UTC+1) and 2 April is in summer time (UTC+2), so 09:30 on
    // the clock moves from 08:30 to 07:30 UTC; by 26 October it is 08:30 again. The start loses
    // its 25 seconds, but the length stays at 45 minutes.
    const Instant start = at("2026-03-20T09:30:25", prague);
    const Instant end = start.adding(45 * 60);
    const auto after = EventSeriesMath::span(start, end, false, prague, {2026, 4, 2});
    EXPECT_EQ(after.startsAt, at("2026-04-02T09:30:00", prague));
    EXPECT_EQ(after.startsAt.toDateTime(QTimeZone::utc()).time(), QTime(7, 30));
    EXPECT_EQ(after.endsAt.secondsSince(after.startsAt), 45 * 60);
    const auto back = EventSeriesMath::span(start, end, false, prague, {2026, 10, 26});
    EXPECT_EQ(back.startsAt.toDateTime(QTimeZone::utc()).time(), QTime(8, 30));
}

TEST(EventSeriesMath, AllDayOccurrencesKeepTheirDays)
{
    struct Case {
        const char* from;
        const char* to;
        int days;
    };
    // Days are counted on the calendar, with at least one, so 12 hours still fill a day. From 27
    // to 30 March is 71 hours because of the clock change, yet it counts as 3 days, and the
    // occurrence on the 28th ends at midnight on the 31st.
    for (const Case& c : std::vector<Case> {{"2026-03-28T00:00:00", "2026-03-29T00:00:00", 1},
                                            {"2026-03-28T00:00:00", "2026-03-28T12:00:00", 1},
                                            {"2026-03-27T00:00:00", "2026-03-30T00:00:00", 3}}) {
        const auto s = EventSeriesMath::span(at(c.from, prague), at(c.to, prague), true, prague, {2026, 3, 28});
        EXPECT_EQ(s.startsAt, at("2026-03-28T00:00:00", prague)) << c.to;
        EXPECT_EQ(s.endsAt, (CalendarDay {2026, 3, 28}).addingDays(c.days).startOfDay(prague)) << c.to;
    }
}

TEST(MeetingPlace, LabelsLocations)
{
    struct Case {
        std::optional<QString> location;
        std::optional<QString> label;
        std::optional<QString> url;
    };
    const std::vector<Case> cases = {
        {std::nullopt, std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {" \n ", std::nullopt, std::nullopt},
        {"  https://us02web.zoom.us/j/123 \n", "Zoom", "https://us02web.zoom.us/j/123"},
        {"HTTPS://Meet.Google.com/abc", "Google Meet", "HTTPS://Meet.Google.com/abc"},
        {"https://teams.live.com/meet/1", "Microsoft Teams", "https://teams.live.com/meet/1"},
        {"https://notzoom.us/j/1", "notzoom.us", "https://notzoom.us/j/1"},
        {"https://www.Example.com/x", "Example.com", "https://www.Example.com/x"},
        {"https://Example.com:8443/x", "Example.com", "https://Example.com:8443/x"},
        {"Room 4.01", "Room 4.01", std::nullopt},
        {"zoom.us/j/1", "zoom.us/j/1", std::nullopt},
        {"https://", "https://", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto place = MeetingPlace::fromLocation(c.location);
        const std::string name = c.location.value_or("<none>").toStdString();
        ASSERT_EQ(place.has_value(), c.label.has_value()) << name;
        if (!place)
            continue;
        EXPECT_EQ(place->label, *c.label) << name;
        EXPECT_EQ(place->url.has_value(), c.url.has_value()) << name;
        if (c.url) {
            EXPECT_EQ(place->url->toString(), QUrl(*c.url).toString()) << name;
        }
    }
}

TEST(AgendaEntryIds, EventKeysAndTaskNumbers)
{
    using S = AgendaEntry::Source;
    // Both the prefix and the entry's source must fit: the last two ids are well formed but belong
    // to a block, so they give nothing. taskSeq reads up to the next colon, so task:12:rest:of is
    // 12.
    EXPECT_EQ(AgendaEntryIds::eventKey(entry("event:" + uuid + "_2026-01-02", S::event)),
              EventKey(uuid, CalendarDay {2026, 1, 2}));
    EXPECT_EQ(AgendaEntryIds::eventKey(entry("event:nope", S::event)), std::nullopt);
    EXPECT_EQ(AgendaEntryIds::taskSeq(entry("task:12:rest:of", S::task)), 12);
    EXPECT_EQ(AgendaEntryIds::taskSeq(entry("task:", S::task)), std::nullopt);
    EXPECT_EQ(AgendaEntryIds::taskSeq(entry("task:x1:y", S::task)), std::nullopt);
    EXPECT_EQ(AgendaEntryIds::taskSeq(entry("task:12:x", S::block)), std::nullopt);
    EXPECT_EQ(AgendaEntryIds::eventKey(entry("event:" + uuid, S::block)), std::nullopt);
}
