/*
 * Exercises the JSON codec on small records declared here. Each record lists its keys and member
 * pointers in a static fields function, and decoding, encoding and hashing are driven by that list
 * together with the policy given for a field. The tests cover the policies, the kind and key path
 * of errors, snake case keys, whole number limits, enum texts, timestamps and hashes. Errors that
 * a lenient field swallows must leave no trace in the path of a later one.
 */
#include "OrbrinCore/JSON/JSONCodec.h"
#include "OrbrinCore/JSON/JSONValue.h"

#include <gtest/gtest.h>

namespace {

enum class Stage { lead, wonDeal };
// The parameter only selects the overload, which is found through the enum's own namespace. The
// texts are what JSON carries, so wonDeal travels as "won_deal".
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

// Uses a different policy on its fields so that one record can show them side by side. A field
// without a policy is required unless its type is optional.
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
        // An absent key keeps the member's initialiser, 7 here; a value other than zero makes that
        // visible.
        f("count", &Deal::count, JSONCodec::orDefault);
        // A value of the wrong type leaves the member empty instead of failing the record.
        f("rank", &Deal::rank, JSONCodec::lenient);
        f("owners", &Deal::owners, JSONCodec::orDefault);
        f("tally", &Deal::tally, JSONCodec::orDefault);
        // An empty note is written as null, whereas an empty optional without this policy is left
        // out of the output.
        f("note", &Deal::note, JSONCodec::explicitNull);
    }
    bool operator==(const Deal&) const = default;
};

// Wraps deals in a list so that an error path has a key, an index and a key again.
struct Holder {
    QList<Deal> deals;
    template <class F>
    static void fields(F& f) { f("deals", &Holder::deals); }
};

} // namespace

TEST(JSONCodec, DecodesAndEncodesARecord)
{
    // The rank "x" is swallowed by its lenient policy and count is absent, so the output below has
    // no rank, a count of 7 and a null note. Keys come out in alphabetical order, which makes the
    // byte comparison possible.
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
    // The round trip is equal because the unreadable rank was already empty in the first result.
    EXPECT_EQ(JSONCodec::decode<Deal>(JSONCodec::encode(deal)), deal);
}

TEST(JSONCodec, ErrorNamesTheKeyPath)
{
    try {
        // "Lead" is a text, as the field requires, but not one of the enum's texts, so the error
        // is corrupted data and not a type mismatch. Indexes in the path count from zero.
        JSONCodec::decode<Holder>(R"({"deals":[{"id":"a","stage":"lead"},{"id":"b","stage":"Lead"}]})");
        FAIL() << "expected a decoding error";
    } catch (const JSONCodec::DecodingError& e) {
        EXPECT_EQ(e.path(), QStringLiteral("deals[1].stage"));
        EXPECT_EQ(e.kind(), JSONCodec::DecodingError::Kind::dataCorrupted);
    }
}

namespace {

// The key "userId" differs from the member name userID: a snake case "user_id" converts to
// "userId", and it is the key that has to match.
struct Row {
    QString id;
    std::optional<QString> createdAt;
    std::optional<QString> userID;
    template <class F>
    static void fields(F& f)
    {
        f("id", &Row::id);
        f("createdAt", &Row::createdAt);
        f("userId", &Row::userID);
    }
};

// Pairs a 32-bit and a 64-bit member to check that each has its own range.
struct Counts {
    int small = 0;
    qint64 big = 0;
    template <class F>
    static void fields(F& f)
    {
        f("small", &Counts::small);
        f("big", &Counts::big);
    }
};

struct WithLenientList {
    QList<JSONCodec::Lenient<Owner>> owners;
    template <class F>
    static void fields(F& f) { f("owners", &WithLenientList::owners); }
};

} // namespace

TEST(JSONCodec, SnakeCaseRowsFillCamelCaseFields)
{
    const auto row = snakeCaseJSONDecoder().decode<Row>(R"({"id":"r","created_at":"2024","user_id":"u"})");
    EXPECT_EQ(row.createdAt, QStringLiteral("2024"));
    EXPECT_EQ(row.userID, QStringLiteral("u"));
    // The plain decoder converts no keys, so it takes "createdAt" and ignores "created_at".
    const auto plain = sharedJSONDecoder().decode<Row>(R"({"id":"r","created_at":"2024","createdAt":"x"})");
    EXPECT_EQ(plain.createdAt, QStringLiteral("x"));
    // Underscores at either end stay and doubled ones inside collapse. The first word is kept as
    // it is, and later words get one capital and lower case after it, so "URL_path" gives
    // "URLPath" and "user_ID" gives "userId".
    const std::pair<const char*, const char*> keys[] = {
        {"created_at", "createdAt"}, {"_private_key", "_privateKey"}, {"trailing_", "trailing_"},
        {"a__b", "aB"}, {"URL_path", "URLPath"}, {"user_ID", "userId"}, {"plain", "plain"}, {"_", "_"}};
    for (const auto& [snake, camel] : keys)
        EXPECT_EQ(JSONCodec::snakeToCamel(QString::fromLatin1(snake)), QString::fromLatin1(camel)) << snake;
    EXPECT_EQ(JSONCodec::camelToSnake(QStringLiteral("createdAt")), QStringLiteral("created_at"));
    // A run of capitals counts as one word. The way back would give myUrlProperty, so the two
    // conversions are not exact inverses.
    EXPECT_EQ(JSONCodec::camelToSnake(QStringLiteral("myURLProperty")), QStringLiteral("my_url_property"));
    EXPECT_EQ(JSONCodec::encode(Row {QStringLiteral("r"), QStringLiteral("t"), std::nullopt}, JSONCodec::KeyStyle::snakeCase),
              QByteArray(R"({"created_at":"t","id":"r"})"));
}

TEST(JSONCodec, RequiredFieldsFailOnAbsentAndNull)
{
    using Kind = JSONCodec::DecodingError::Kind;
    // An absent key, a null and a value of the wrong type are three separate kinds of error. The
    // owners case shows that orDefault does not hide a broken element inside a list that is
    // present.
    const std::pair<const char*, Kind> cases[] = {
        {R"({"stage":"lead"})", Kind::keyNotFound},
        {R"({"id":null,"stage":"lead"})", Kind::valueNotFound},
        {R"({"id":5,"stage":"lead"})", Kind::typeMismatch},
        {R"({"id":"x","stage":"lead","owners":[{"name":1}]})", Kind::typeMismatch},
        {R"([])", Kind::typeMismatch},
    };
    for (const auto& [json, kind] : cases) {
        try {
            JSONCodec::decode<Deal>(json);
            // Records the failure and goes on, so the remaining cases still run.
            ADD_FAILURE() << json;
        } catch (const JSONCodec::DecodingError& e) {
            EXPECT_EQ(e.kind(), kind) << json;
        }
    }
    try {
        JSONCodec::decode<Deal>(R"({"id":"x","stage":"lead","owners":[{"name":"a"},{}]})");
        ADD_FAILURE();
    } catch (const JSONCodec::DecodingError& e) {
        EXPECT_EQ(e.path(), QStringLiteral("owners[1].name"));
    }
}

TEST(JSONCodec, IntegersMustBeWholeAndFit)
{
    // 9007199254740993 is 2 to the power of 53 plus 1, which a double cannot hold, so it survives
    // only if it is read as an integer. 3.0 passes because it is whole.
    const auto ok = JSONCodec::decode<Counts>(R"({"small":3.0,"big":9007199254740993})");
    EXPECT_EQ(ok.small, 3);
    EXPECT_EQ(ok.big, 9007199254740993LL);
    // In turn: a fraction, a number above the 32-bit maximum of 2147483647, a boolean, and a
    // number beyond 64 bits.
    for (const char* bad : {R"({"small":1.5,"big":1})", R"({"small":3000000000,"big":1})", R"({"small":true,"big":1})",
                            R"({"small":1,"big":1e300})"})
        EXPECT_THROW(JSONCodec::decode<Counts>(bad), JSONCodec::DecodingError) << bad;
}

TEST(JSONCodec, LenientListKeepsOneEntryPerElement)
{
    // The null, the 5 and the object without a name become empty entries, so five elements stay
    // five; presentValues then keeps a and b in order.
    const auto holder = JSONCodec::decode<WithLenientList>(R"({"owners":[{"name":"a"},null,5,{"name":"b"},{}]})");
    ASSERT_EQ(holder.owners.size(), 5);
    EXPECT_FALSE(holder.owners[1].value);
    const auto present = JSONCodec::presentValues(holder.owners);
    ASSERT_EQ(present.size(), 2);
    EXPECT_EQ(present[1].name, QStringLiteral("b"));
    EXPECT_TRUE(JSONCodec::decode<WithLenientList>(R"({"owners":[]})").owners.isEmpty());
    EXPECT_THROW(JSONCodec::decode<WithLenientList>(R"({"owners":{}})"), JSONCodec::DecodingError);
}

TEST(JSONCodec, OptionalElementsInsideLists)
{
    // A null element keeps its place in both directions, unlike an empty optional field, whose key
    // is dropped.
    const auto list = JSONCodec::decode<QList<std::optional<int>>>("[1,null,3]");
    EXPECT_EQ(list, (QList<std::optional<int>> {1, std::nullopt, 3}));
    EXPECT_EQ(JSONCodec::encode(list), QByteArray("[1,null,3]"));
}

TEST(JSONCodec, EnumsReadExactTextOnly)
{
    EXPECT_EQ(JSONCodec::decode<Stage>("\"won_deal\""), Stage::wonDeal);
    for (const char* bad : {"\"Won_deal\"", "\"wonDeal\"", "\"\"", "1"})
        EXPECT_THROW(JSONCodec::decode<Stage>(bad), JSONCodec::DecodingError) << bad;
    EXPECT_EQ(EnumText::raw(Stage::wonDeal), QStringLiteral("won_deal"));
    EXPECT_EQ(EnumText::from<Stage>(u"lead"), Stage::lead);
    EXPECT_EQ(EnumText::from<Stage>(u"LEAD"), std::nullopt);
}

TEST(JSONCodec, DeeplyNestedInputFailsCleanly)
{
    // The brackets balance, so depth alone can make this fail; it must end in a DecodingError and
    // not in an exhausted stack.
    const QByteArray deep = QByteArray(100000, '[') + QByteArray(100000, ']');
    EXPECT_THROW(JSONCodec::decode<JSONValue>(deep), JSONCodec::DecodingError);
}

TEST(JSONCodec, InstantsTravelAsTimestampTexts)
{
    // 09:08:09.5 at two hours ahead is 07:08:09.5 in UTC. Output is in UTC with three decimals, so
    // the original offset is not kept.
    const auto instant = JSONCodec::decode<Instant>("\"2024-05-06T09:08:09.5+02:00\"");
    EXPECT_EQ(instant.secondsSince1970, 1714979289.5);
    EXPECT_EQ(JSONCodec::encode(instant), QByteArray("\"2024-05-06T07:08:09.500Z\""));
    EXPECT_THROW(JSONCodec::decode<Instant>("\"yesterday\""), JSONCodec::DecodingError);
    // A bare number is refused even though the type holds seconds.
    EXPECT_THROW(JSONCodec::decode<Instant>("1714979289"), JSONCodec::DecodingError);
}

#include "OrbrinCore/JSON/RecordHash.h"

TEST(JSONCodec, RecordHashFollowsEquality)
{
    Deal a = JSONCodec::decode<Deal>(R"({"id":"d1","value":0.0,"stage":"lead","owners":[{"name":"Ana"}]})");
    Deal b = a;
    // 0.0 and -0.0 compare equal, so their records must hash alike.
    b.value = -0.0;
    EXPECT_EQ(JSONCodec::hashRecord(a), JSONCodec::hashRecord(b));
    b.owners[0].name = QStringLiteral("Bea");
    EXPECT_NE(JSONCodec::hashRecord(a), JSONCodec::hashRecord(b));
    Deal c = a;
    // Here value is empty and rank is 0, while in the first record value is 0.0 and rank is empty.
    // The hash must tell which field is the empty one.
    c.value.reset();
    c.rank = 0;
    EXPECT_NE(JSONCodec::hashRecord(a), JSONCodec::hashRecord(c));
}

namespace {

struct Inner {
    int n = 0;
    template <class F>
    static void fields(F& f) { f("n", &Inner::n); }
};

// The order of the fields matters: the two that swallow their errors are read before the strict
// one that fails.
struct SoftThenStrict {
    std::optional<Inner> soft;
    QList<JSONCodec::Lenient<Inner>> list;
    Inner strict;
    template <class F>
    static void fields(F& f)
    {
        f("soft", &SoftThenStrict::soft, JSONCodec::lenient);
        f("list", &SoftThenStrict::list);
        f("strict", &SoftThenStrict::strict);
    }
};

} // namespace

TEST(JSONCodec, PathAfterACaughtFailureIsRestored)
{
    try {
        // All three parts fail on n. Had the caught failures left their keys behind, the reported
        // path would also carry pieces of soft or list.
        JSONCodec::decode<SoftThenStrict>(R"({"soft":{"n":"x"},"list":[{"n":"y"}],"strict":{"n":"z"}})");
        FAIL();
    } catch (const JSONCodec::DecodingError& e) {
        EXPECT_EQ(e.path(), QStringLiteral("strict.n"));
    }
}
