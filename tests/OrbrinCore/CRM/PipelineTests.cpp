/*
 * Checks how a flat list of deals becomes a board: lanes by stage, counts, summary figures, totals
 * per currency and the position keys of one lane. Deals from the helpers go in together with a
 * fixed day, so no result depends on the clock. Amounts are not converted: a lane or summary adds
 * up one dominant currency, while the totals keep a separate entry for each.
 */
#include "OrbrinCore/CRM/DealCurrency.h"
#include "OrbrinCore/CRM/Pipeline.h"

#include <gtest/gtest.h>

namespace {

const CalendarDay today {2025, 6, 15};

Deal deal(QString id, DealStage stage, double value, QString currency = QStringLiteral("CZK"))
{
    Deal d;
    d.id = std::move(id);
    d.stage = stage;
    d.value = value;
    d.currency = std::move(currency);
    return d;
}

// The closing day is counted back from the fixed day, so 90 days ago is 2025-03-17.
Deal closed(DealStage stage, int daysAgo)
{
    Deal d = deal(QStringLiteral("c"), stage, 1);
    d.closedOn = today.addingDays(-daysAgo);
    return d;
}

} // namespace

TEST(Pipeline, NoDeals)
{
    const auto lanes = Pipeline::groups({}, today);
    // An empty board still has all six lanes, each with CZK and a zero total, so a view can draw
    // its columns without deals.
    ASSERT_EQ(lanes.size(), 6);
    for (const auto& lane : lanes) {
        EXPECT_TRUE(lane.deals.isEmpty());
        EXPECT_EQ(lane.currency, QStringLiteral("CZK"));
        EXPECT_EQ(lane.total, 0);
    }
    EXPECT_EQ(lanes[1].id(), QStringLiteral("qualified"));
    EXPECT_EQ(Pipeline::groups({}, today, DealStage::won).size(), 1);
    // Counts differ from lanes here: a stage without deals has no entry at all instead of a zero.
    EXPECT_TRUE(Pipeline::counts({}, today).isEmpty());
    EXPECT_EQ(Pipeline::stats({}, today), (Pipeline::Stats {QStringLiteral("CZK"), 0, 0, 0, 0}));
}

TEST(Pipeline, ClosedDealsLeaveTheBoardAfterNinetyDays)
{
    // The limit is inclusive: a won deal closed 90 days ago stays and one closed 91 days ago goes.
    EXPECT_TRUE(Pipeline::isVisible(closed(DealStage::won, 90), today));
    EXPECT_FALSE(Pipeline::isVisible(closed(DealStage::won, 91), today));
    // A lost deal without a closing date stays visible, and so does an open one with a date 400
    // days back. Age matters only when the stage is closed and a date is set.
    EXPECT_TRUE(Pipeline::isVisible(deal(QStringLiteral("l"), DealStage::lost, 1), today));
    EXPECT_TRUE(Pipeline::isVisible(closed(DealStage::negotiation, 400), today));
    const auto counts = Pipeline::counts({closed(DealStage::won, 90), closed(DealStage::won, 91)}, today);
    EXPECT_EQ(counts.value(DealStage::won), 1);
    EXPECT_FALSE(counts.contains(DealStage::lead));
}

TEST(Pipeline, LaneTotalsInTheDominantCurrency)
{
    // In the won lane CZK has two deals against one, giving 200 + 300 = 500 and leaving out the
    // 100 EUR. In the lead lane the currencies tie at one deal each, so the first one met wins:
    // EUR with 7, although the CZK amount of 9 is larger.
    const QList<Deal> deals {deal(QStringLiteral("e"), DealStage::won, 100, QStringLiteral("EUR")),
                             deal(QStringLiteral("c1"), DealStage::won, 200), deal(QStringLiteral("c2"), DealStage::won, 300),
                             deal(QStringLiteral("x"), DealStage::lead, 7, QStringLiteral("EUR")),
                             deal(QStringLiteral("y"), DealStage::lead, 9)};
    const auto lanes = Pipeline::groups(deals, today);
    const auto& won = lanes[4];
    EXPECT_EQ(won.stage, DealStage::won);
    EXPECT_EQ(won.deals.size(), 3);
    EXPECT_EQ(won.deals[0].id, QStringLiteral("e"));
    EXPECT_EQ(won.currency, QStringLiteral("CZK"));
    EXPECT_EQ(won.total, 500);
    EXPECT_EQ(lanes[0].currency, QStringLiteral("EUR"));
    EXPECT_EQ(lanes[0].total, 7);
    // Totals run over both stages: EUR is 100 + 7 = 107 and CZK is 200 + 300 + 9 = 509. EUR comes
    // first because it is met first.
    const auto sums = Pipeline::totals(deals);
    ASSERT_EQ(sums.size(), 2);
    EXPECT_EQ(sums[0], (Money {QStringLiteral("EUR"), 107}));
    EXPECT_EQ(sums[1], (Money {QStringLiteral("CZK"), 509}));
}

TEST(Pipeline, StatsCountEveryOpenDealButAddTheDominantCurrencyOnly)
{
    QList<Deal> deals;
    for (int i = 0; i < 3; ++i)
        deals.push_back(deal(QStringLiteral("e%1").arg(i), DealStage::proposal, 1000, QStringLiteral("EUR")));
    Deal overdue = deal(QStringLiteral("c1"), DealStage::qualified, 1000);
    overdue.nextStepOn = today.addingDays(-1);
    Deal dueToday = deal(QStringLiteral("c2"), DealStage::qualified, 1000);
    dueToday.probability = 40;
    dueToday.nextStepOn = today;
    deals << overdue << dueToday;
    // The lost deals decide the currency. Among open deals EUR leads by 3 to 2, but with these
    // four CZK leads by 6 to 3, so the dominant currency has to be picked from all deals.
    for (int i = 0; i < 4; ++i) {
        Deal lost = deal(QStringLiteral("l%1").arg(i), DealStage::lost, 5);
        // A date far in the past on a closed deal must not raise the overdue count.
        lost.nextStepOn = CalendarDay {2020, 1, 1};
        deals.push_back(lost);
    }
    const auto s = Pipeline::stats(deals, today);
    EXPECT_EQ(s.currency, QStringLiteral("CZK"));
    // The count includes open deals in both currencies, 3 + 2 = 5, whereas the sum takes only the
    // two CZK ones, 1000 + 1000.
    EXPECT_EQ(s.openCount, 5);
    EXPECT_EQ(s.open, 2000);
    // The first deal uses the qualified stage's default of 25 percent, giving 250, and the second
    // its own 40 percent, giving 400.
    EXPECT_EQ(s.weighted, 250 + 400);
    EXPECT_EQ(s.overdueFollowUps, 1);

    Deal zero = deal(QStringLiteral("z"), DealStage::qualified, 1000);
    zero.probability = 0;
    EXPECT_EQ(Pipeline::stats({zero}, today).weighted, 0);
    EXPECT_EQ(Pipeline::stats({closed(DealStage::won, 1)}, today).openCount, 0);
}

TEST(Pipeline, PositionsGreatestFirstWithoutTheMovedDeal)
{
    Deal a = deal(QStringLiteral("a"), DealStage::lead, 0);
    a.position = QStringLiteral("a1");
    Deal b = deal(QStringLiteral("b"), DealStage::lead, 0);
    b.position = QStringLiteral("a0V");
    Deal c = deal(QStringLiteral("c"), DealStage::lead, 0);
    c.position = QStringLiteral("a2");
    Deal other = deal(QStringLiteral("o"), DealStage::won, 0);
    other.position = QStringLiteral("z");
    const QList<Deal> deals {a, b, c, other};
    // Keys come back in descending text order whatever the input order, and the "z" of the won
    // deal is left out because it belongs to another lane.
    EXPECT_EQ(Pipeline::positions(DealStage::lead, deals),
              (QStringList {QStringLiteral("a2"), QStringLiteral("a1"), QStringLiteral("a0V")}));
    // A deal being moved must not count as its own neighbour, so its key is dropped when its id is
    // passed.
    EXPECT_EQ(Pipeline::positions(DealStage::lead, deals, QStringLiteral("c")),
              (QStringList {QStringLiteral("a1"), QStringLiteral("a0V")}));
}

TEST(DealCurrency, DominantAndTotals)
{
    // Two against two is a tie, settled by which code appears first in the list.
    EXPECT_EQ(DealCurrency::dominant(QStringList {QStringLiteral("EUR"), QStringLiteral("CZK"), QStringLiteral("CZK"),
                                                  QStringLiteral("EUR")}),
              QStringLiteral("EUR"));
    EXPECT_EQ(DealCurrency::dominant(QStringList {QStringLiteral("usd"), QStringLiteral("USD"), QStringLiteral("USD")}),
              QStringLiteral("USD"));
    EXPECT_EQ(DealCurrency::dominant(QStringList {}), QStringLiteral("CZK"));
    const auto sums = DealCurrency::totals({{QStringLiteral("CZK"), 100}, {QStringLiteral("EUR"), 5}, {QStringLiteral("CZK"), 50},
                                           {QStringLiteral("USD"), 0}});
    // Entries keep the order of first appearance, and a currency whose amounts come to 0 still
    // gets one.
    EXPECT_EQ(sums, (QList<Money> {{QStringLiteral("CZK"), 150}, {QStringLiteral("EUR"), 5}, {QStringLiteral("USD"), 0}}));
}
