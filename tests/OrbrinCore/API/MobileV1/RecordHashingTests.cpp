/*
 * Decodes one JSON fixture twice and checks that the two results, built independently, compare and
 * hash as equal, while a change to a single field alters both equality and the hash.
 */
#include "OrbrinCore/API/MobileV1/CrmDeals.h"
#include "OrbrinCore/API/MobileV1/TaskWrites.h"

#include "tests/OrbrinCore/API/MobileV1/AnswerFixture.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace MobileV1;

TEST(RecordHashing, EqualRecordsHashEqualAndFieldsCount)
{
    const auto answer = JSONCodec::fromJSON<CrmDeals::Response>(AnswerFixture::load("crm-deals.json"));
    const auto again = JSONCodec::fromJSON<CrmDeals::Response>(AnswerFixture::load("crm-deals.json"));
    EXPECT_EQ(answer, again);
    EXPECT_EQ(qHash(answer, 0), qHash(again, 0));

    CrmDeals::Deal changed = answer.deals[0];
    changed.custom.insert(QStringLiteral("f-extra"), JSONValue(0));
    EXPECT_NE(changed, answer.deals[0]);
    EXPECT_NE(qHash(changed, 0), qHash(answer.deals[0], 0));

    // An absent optional and a present zero differ.
    CreateTask::Request bare;
    CreateTask::Request zero;
    zero.priority = 0;
    EXPECT_NE(qHash(bare, 0), qHash(zero, 0));

    // The two zeros compare equal as doubles although their bits differ, so their hashes must
    // agree or equal records would be stored twice in a set.
    CrmDeals::Amount plusZero {QStringLiteral("CZK"), 0.0};
    CrmDeals::Amount minusZero {QStringLiteral("CZK"), -0.0};
    EXPECT_EQ(plusZero, minusZero);
    EXPECT_EQ(qHash(plusZero, 0), qHash(minusZero, 0));

    const QSet<CrmDeals::Deal> set {answer.deals[0], again.deals[0], answer.deals[1]};
    EXPECT_EQ(set.size(), 2);
}
