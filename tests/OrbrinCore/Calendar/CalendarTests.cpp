/*
 * Checks calendar entries from the making of a single one to the layout of many by day. An item
 * corrects its last day and block kind when constructed, a filter decides which items are
 * admitted, and the index files the admitted ones under the days they cover, in display order.
 * Block drafts are checked apart from that, for their title and length and for the range they are
 * adjusted to. Times are built in one fixed zone, so day boundaries don't depend on the machine.
 */
#include "OrbrinCore/Calendar/BlockDraft.h"
#include "OrbrinCore/Calendar/CalendarFilter.h"
#include "OrbrinCore/Calendar/CalendarIndex.h"
#include "OrbrinCore/Calendar/CalendarItem.h"
#include "OrbrinCore/JSON/JSONCodec.h"

#include <gtest/gtest.h>

namespace {

using Kind = CalendarItem::Kind;

const QTimeZone prague(QByteArrayLiteral("Europe/Prague"));

// The zone turns day, hour and minute into an instant, and the seconds are added afterwards as
// plain elapsed time.
Instant at(const CalendarDay& day, int hour, int minute, int second = 0)
{
    return day.dateAt(hour, minute, prague).adding(second);
}

// The start is also passed as the end, so these items have no duration. The days they cover come
// only from first and last.
CalendarItem item(QString id, Kind kind, CalendarDay first, CalendarDay last, bool allDay = false, Instant start = {},
                  QString title = {}, bool mine = true, std::optional<int> taskSeq = std::nullopt,
                  std::optional<BlockKind> blockKind = std::nullopt)
{
    return CalendarItem(std::move(id), kind, std::move(title), start, start, allDay, first, last, std::nullopt,
                        std::nullopt, false, false, false, std::nullopt, taskSeq, std::nullopt, std::nullopt, mine,
                        blockKind);
}

// Clocks go forward in this zone on this day, at 02:00. The durations below begin at 08:00 or
// later, so they are not affected by the missing hour.
const CalendarDay day {2025, 3, 30};

BlockDraft draft(Instant start, Instant end, QString title = QStringLiteral("Focus"))
{
    return {std::move(title), BlockKind::focus, std::nullopt, start, end, false};
}

} // namespace

TEST(CalendarItem, ConstructionAdjustsDaysAndBlockKinds)
{
    // A last day before the first is raised to the first, so an item covers at least one day.
    EXPECT_EQ(item(QStringLiteral("a"), Kind::event, day, day.addingDays(-3)).lastDay, day);
    // An explicit kind wins, even over a task number. Without one, a block with a task number
    // becomes a task block and any other becomes focus. An event drops the kind it was given.
    EXPECT_EQ(item(QStringLiteral("b"), Kind::block, day, day, false, {}, {}, true, 4).blockKind, BlockKind::task);
    EXPECT_EQ(item(QStringLiteral("b"), Kind::block, day, day).blockKind, BlockKind::focus);
    EXPECT_EQ(item(QStringLiteral("b"), Kind::block, day, day, false, {}, {}, true, 4, BlockKind::admin).blockKind,
              BlockKind::admin);
    EXPECT_FALSE(item(QStringLiteral("e"), Kind::event, day, day, false, {}, {}, true, std::nullopt, BlockKind::meeting).blockKind);
}

TEST(CalendarItem, BlockIdAndCover)
{
    // The id is found only when the item is a block and its own id starts with "block:". Failing
    // either condition gives no value.
    EXPECT_EQ(item(QStringLiteral("block:a1"), Kind::block, day, day).blockId(), QStringLiteral("a1"));
    EXPECT_FALSE(item(QStringLiteral("block:a1"), Kind::event, day, day).blockId());
    EXPECT_FALSE(item(QStringLiteral("a1"), Kind::block, day, day).blockId());
    const auto i = item(QStringLiteral("x"), Kind::event, day, day.addingDays(2));
    // Both the first and the last day are included, so this item covers three days.
    EXPECT_TRUE(i.covers(day));
    EXPECT_TRUE(i.covers(day.addingDays(2)));
    EXPECT_FALSE(i.covers(day.addingDays(3)));
    EXPECT_FALSE(i.covers(day.addingDays(-1)));
}

TEST(CalendarItem, DaySpanEndIsExclusive)
{
    const CalendarDay next = day.addingDays(1);
    using Span = std::pair<CalendarDay, CalendarDay>;
    EXPECT_EQ(CalendarItem::daySpan(at(day, 9, 0), at(day, 10, 0), prague), (Span {day, day}));
    // The end instant itself doesn't count, so finishing at midnight stays on the starting day,
    // while one minute past midnight reaches the next.
    EXPECT_EQ(CalendarItem::daySpan(at(day, 22, 0), at(next, 0, 0), prague), (Span {day, day}));
    EXPECT_EQ(CalendarItem::daySpan(at(day, 22, 0), at(next, 0, 1), prague), (Span {day, next}));
    // An empty or reversed range falls back to the single day of its start, so the span is never
    // inverted.
    EXPECT_EQ(CalendarItem::daySpan(at(day, 22, 0), at(day, 22, 0), prague), (Span {day, day}));
    EXPECT_EQ(CalendarItem::daySpan(at(day, 22, 0), at(day, 8, 0), prague), (Span {day, day}));
}

TEST(CalendarItem, DisplayOrder)
{
    const Instant early = at(day, 8, 0);
    const Instant late = at(day, 9, 0);
    // Starts and titles are set against the expected result on purpose: the late "Z" all-day block
    // must still precede the early "A" timed event. This shows that being all-day is compared
    // before start or title.
    const auto allDayBlock = item(QStringLiteral("1"), Kind::block, day, day, true, late, QStringLiteral("Z"));
    const auto timedEvent = item(QStringLiteral("2"), Kind::event, day, day, false, early, QStringLiteral("A"));
    const auto allDayEvent = item(QStringLiteral("3"), Kind::event, day, day, true, late, QStringLiteral("Z"));
    const auto allDayDue = item(QStringLiteral("4"), Kind::due, day, day, true, early, QStringLiteral("A"));
    EXPECT_TRUE(CalendarItem::sortsBefore(allDayBlock, timedEvent));
    EXPECT_FALSE(CalendarItem::sortsBefore(timedEvent, allDayBlock));
    // Between two all-day items the kind comes next, so the event wins although the due item
    // starts earlier and has the smaller title.
    EXPECT_TRUE(CalendarItem::sortsBefore(allDayEvent, allDayDue));
    EXPECT_FALSE(CalendarItem::sortsBefore(allDayDue, allDayEvent));
    const auto blockB = item(QStringLiteral("5"), Kind::block, day, day, true, late, QStringLiteral("a"));
    // With equal kinds the start decides before the title: the early "b" precedes the late "a".
    EXPECT_TRUE(CalendarItem::sortsBefore(item(QStringLiteral("6"), Kind::block, day, day, true, early, QStringLiteral("b")), blockB));
    EXPECT_TRUE(CalendarItem::sortsBefore(item(QStringLiteral("7"), Kind::block, day, day, true, late, QStringLiteral("A")),
                                          item(QStringLiteral("8"), Kind::block, day, day, true, late, QStringLiteral("b"))));
    const auto nine = item(QStringLiteral("9"), Kind::event, day, day, false, early, QStringLiteral("Item 9"));
    const auto ten = item(QStringLiteral("10"), Kind::event, day, day, false, early, QStringLiteral("Item 10"));
    // Digits compare as numbers, since plain text order would put "Item 10" before "Item 9". The
    // reverse check matters too, because sorting needs a strict order.
    EXPECT_TRUE(CalendarItem::sortsBefore(nine, ten));
    EXPECT_FALSE(CalendarItem::sortsBefore(ten, nine));
}

TEST(BlockDraft, LengthRules)
{
    const Instant nine = at(day, 9, 0);
    struct Case {
        Instant end;
        bool valid;
    };
    // The limits of 5 minutes and 12 hours are both inclusive. Length is rounded to whole minutes
    // first: 4 minutes 30 seconds becomes 5 and passes, while 12 hours and one minute is 721
    // minutes and fails.
    const Case cases[] = {
        {nine.adding(4 * 60), false},       {nine.adding(5 * 60), true},  {nine.adding(12 * 3600), true},
        {nine.adding(12 * 3600 + 60), false}, {nine.adding(4 * 60 + 30), true}, {nine.adding(-600), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(draft(nine, c.end).isValid(), c.valid) << c.end.secondsSince(nine);
    // Minutes keep their sign, so an end before the start gives a negative length that validation
    // can reject.
    EXPECT_EQ(draft(nine, nine.adding(-600)).minutes(), -10);
    // The title needs some text other than spaces and may have up to 200 characters.
    EXPECT_FALSE(draft(nine, nine.adding(600), QStringLiteral("  ")).isValid());
    EXPECT_FALSE(draft(nine, nine.adding(600), QString(201, QLatin1Char('x'))).isValid());
    EXPECT_TRUE(draft(nine, nine.adding(600), QString(200, QLatin1Char('x'))).isValid());
}

TEST(BlockDraft, NormalizedRange)
{
    using Range = std::pair<Instant, Instant>;
    // The start loses its 40 seconds, and the end, only two minutes after 09:00, moves to the
    // five-minute minimum.
    EXPECT_EQ(draft(at(day, 9, 0, 40), at(day, 9, 2)).normalizedRange(), (Range {at(day, 9, 0), at(day, 9, 5)}));
    // A 15-hour range keeps its start and is cut at 12 hours, so 23:00 becomes 20:00.
    EXPECT_EQ(draft(at(day, 8, 0), at(day, 23, 0)).normalizedRange(), (Range {at(day, 8, 0), at(day, 20, 0)}));
}

TEST(CalendarFilter, JSONAndRules)
{
    const auto all = CalendarFilter::all();
    EXPECT_FALSE(all.isActive());
    const QByteArray json = JSONCodec::encode(all);
    // The layers are written in a fixed order, so equal filters give the same bytes.
    EXPECT_EQ(json, QByteArrayLiteral(R"({"layers":["event","block","due"],"mineOnly":false})"));
    EXPECT_EQ(JSONCodec::decode<CalendarFilter>(json), all);
    // Both keys are required, the layer names must be known ones and the layers must be a list.
    // Decoding throws on a mismatch instead of falling back to a default.
    EXPECT_THROW(JSONCodec::decode<CalendarFilter>(R"({"layers":["event"]})"), JSONCodec::DecodingError);
    EXPECT_THROW(JSONCodec::decode<CalendarFilter>(R"({"layers":["task"],"mineOnly":false})"), JSONCodec::DecodingError);
    EXPECT_THROW(JSONCodec::decode<CalendarFilter>(R"({"layers":"event","mineOnly":false})"), JSONCodec::DecodingError);
    const CalendarFilter two {{Kind::event, Kind::block}, false};
    EXPECT_TRUE(two.isActive());
    // Layers behave as a set: the order and the repeated "block" make no difference after
    // decoding.
    EXPECT_EQ(JSONCodec::decode<CalendarFilter>(R"({"layers":["block","event","block"],"mineOnly":false})"), two);
    EXPECT_TRUE((CalendarFilter {all.layers, true}).isActive());

    const auto others = item(QStringLiteral("x"), Kind::event, day, day, false, {}, {}, false);
    EXPECT_TRUE(all.admits(others));
    EXPECT_FALSE((CalendarFilter {all.layers, true}).admits(others));
    // No layers means nothing is admitted, not that the filter is off.
    EXPECT_FALSE((CalendarFilter {{}, false}).admits(others));
}

TEST(CalendarIndex, PlacesEachItemOnItsDaysOnce)
{
    const CalendarDay apr2 {2025, 4, 2};
    auto spanning = item(QStringLiteral("s"), Kind::event, day, apr2, false, {}, QStringLiteral("first copy"));
    auto copy = spanning;
    // The copy shares its id but has another title, which shows which of the two the index keeps.
    copy.title = QStringLiteral("second copy");
    const auto single = item(QStringLiteral("one"), Kind::block, day, day);
    const auto longItem = item(QStringLiteral("long"), Kind::event, day, day.addingDays(99));
    const auto index = CalendarIndex::build({spanning, single, copy, longItem}, CalendarFilter::all());
    // March 30 to April 2 is four days, offsets 0 to 3, and the item must appear exactly once on
    // each.
    for (int i = 0; i < 4; ++i) {
        const auto list = index.value(day.addingDays(i));
        const auto found = std::find_if(list.begin(), list.end(), [](const CalendarItem& c) { return c.id == QLatin1String("s"); });
        ASSERT_NE(found, list.end()) << i;
        EXPECT_EQ(found->title, QStringLiteral("first copy"));
        EXPECT_EQ(std::count_if(list.begin(), list.end(), [](const CalendarItem& c) { return c.id == QLatin1String("s"); }), 1);
    }
    // The first day holds the spanning, the single and the long item. On the next day the single
    // one is gone, leaving two.
    EXPECT_EQ(index.value(day).size(), 3);
    EXPECT_EQ(index.value(day.addingDays(1)).size(), 2);
    // The long item covers 100 days, but the index places it on the first 62 only, offsets 0 to
    // 61. This bounds the work a single item can cause.
    EXPECT_TRUE(index.contains(day.addingDays(61)));
    EXPECT_FALSE(index.contains(day.addingDays(62)));
    EXPECT_TRUE(CalendarIndex::build({}, CalendarFilter::all()).isEmpty());
}

TEST(CalendarIndex, FilterAndOrder)
{
    const auto notMine = item(QStringLiteral("a"), Kind::event, day, day, false, {}, {}, false);
    const auto mineCopy = item(QStringLiteral("a"), Kind::event, day, day, false, {}, QStringLiteral("mine"), true);
    // Filtering has to come before duplicates are removed. The other person's copy is listed
    // first, so if it claimed the id before being filtered out, the user's own copy would be lost
    // too.
    const auto index = CalendarIndex::build({notMine, mineCopy}, CalendarFilter {CalendarFilter::all().layers, true});
    ASSERT_EQ(index.value(day).size(), 1);
    EXPECT_EQ(index.value(day)[0].title, QStringLiteral("mine"));
    EXPECT_TRUE(CalendarIndex::build({notMine}, CalendarFilter {{}, false}).isEmpty());
    const auto block = item(QStringLiteral("b"), Kind::block, day, day);
    EXPECT_TRUE(CalendarIndex::build({block}, CalendarFilter {{Kind::event}, false}).isEmpty());

    // The due item and the all-day event both start at midnight, so their kind decides, and the
    // timed event comes last.
    const auto due = item(QStringLiteral("due"), Kind::due, day, day, true, at(day, 0, 0));
    const auto timed = item(QStringLiteral("timed"), Kind::event, day, day, false, at(day, 8, 0));
    const auto allDay = item(QStringLiteral("allday"), Kind::event, day, day, true, at(day, 0, 0));
    QStringList ids;
    for (const auto& i : CalendarIndex::build({due, timed, allDay}, CalendarFilter::all()).value(day))
        ids.push_back(i.id);
    EXPECT_EQ(ids, (QStringList {QStringLiteral("allday"), QStringLiteral("due"), QStringLiteral("timed")}));
}
