#include "OrbrinCore/JSON/JSONCodec.h"

#include <gtest/gtest.h>

namespace {

enum class Stage { lead, wonDeal };
constexpr auto enumTexts(Stage)
{
    return std::to_array<EnumEntry<Stage>>({{Stage::lead, "lead"}, {Stage::wonDeal, "won_deal"}});
}

struct Owner {
    QString name;
    template <class F>
    static void fields(F& f) { f("name", &Owner::name); }
    bool operator==(const Owner&) const = default;
};

struct Deal {
    QString id;
    std::optional<double> value;
    Stage stage = Stage::lead;
    int count = 7;
    std::optional<int> rank;
    QList<Owner> owners;
    QMap<QString, int> tally;
    std::optional<QString> note;
    template <class F>
    static void fields(F& f)
    {
        f("id", &Deal::id);
        f("value", &Deal::value);
        f("stage", &Deal::stage);
        f("count", &Deal::count, JSONCodec::orDefault);
        f("rank", &Deal::rank, JSONCodec::lenient);
        f("owners", &Deal::owners, JSONCodec::orDefault);
        f("tally", &Deal::tally, JSONCodec::orDefault);
        f("note", &Deal::note, JSONCodec::explicitNull);
    }
    bool operator==(const Deal&) const = default;
};

struct Holder {
    QList<Deal> deals;
    template <class F>
    static void fields(F& f) { f("deals", &Holder::deals); }
};

} // namespace

TEST(JSONCodec, DecodesAndEncodesARecord)
{
    const auto deal = JSONCodec::decode<Deal>(R"({"id":"d1","value":2.5,"stage":"won_deal","rank":"x",
        "owners":[{"name":"Ana"}],"tally":{"a":1}})");
    EXPECT_EQ(deal.id, QStringLiteral("d1"));
    EXPECT_EQ(deal.value, 2.5);
    EXPECT_EQ(deal.stage, Stage::wonDeal);
    EXPECT_EQ(deal.count, 7);
    EXPECT_EQ(deal.rank, std::nullopt);
    ASSERT_EQ(deal.owners.size(), 1);
    EXPECT_EQ(deal.tally.value(QStringLiteral("a")), 1);
    EXPECT_EQ(JSONCodec::encode(deal),
              QByteArray(R"({"count":7,"id":"d1","note":null,"owners":[{"name":"Ana"}],"stage":"won_deal","tally":{"a":1},"value":2.5})"));
    EXPECT_EQ(JSONCodec::decode<Deal>(JSONCodec::encode(deal)), deal);
}

TEST(JSONCodec, ErrorNamesTheKeyPath)
{
    try {
        JSONCodec::decode<Holder>(R"({"deals":[{"id":"a","stage":"lead"},{"id":"b","stage":"Lead"}]})");
        FAIL() << "expected a decoding error";
    } catch (const JSONCodec::DecodingError& e) {
        EXPECT_EQ(e.path(), QStringLiteral("deals[1].stage"));
        EXPECT_EQ(e.kind(), JSONCodec::DecodingError::Kind::dataCorrupted);
    }
}
