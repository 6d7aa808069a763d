/*
 * Checks JSONValue as a free-form JSON tree: which case each JSON kind becomes, how values compare
 * and hash, what the accessors return, and what can be written back. Values are mostly decoded
 * from text by one helper, so the tests also run through the codec. Equality and qHash have to
 * agree, since the values serve as members of a QSet.
 */
#include "OrbrinCore/JSON/JSONCodec.h"
#include "OrbrinCore/JSON/JSONValue.h"

#include <gtest/gtest.h>

#include <QSet>

#include <cmath>

namespace {

JSONValue decode(const char* json)
{
    return JSONCodec::decode<JSONValue>(QByteArray(json));
}

} // namespace

TEST(JSONValue, EachJSONKindLandsInItsOwnCase)
{
    EXPECT_EQ(decode("1"), JSONValue(1.0));
    EXPECT_EQ(decode("1").kind(), JSONValue::Kind::number);
    EXPECT_EQ(decode("true"), JSONValue(true));
    EXPECT_EQ(decode("\"1\""), JSONValue("1"));
    EXPECT_TRUE(decode("null").isNull());
    EXPECT_EQ(decode("{}"), JSONValue(JSONValue::Object {}));
    EXPECT_EQ(decode("[]"), JSONValue(JSONValue::Array {}));
    // The number 1, the boolean true and the text "1" stay distinct; nothing is converted to make
    // them equal.
    EXPECT_NE(decode("1"), decode("true"));
    EXPECT_NE(decode("1"), decode("\"1\""));
}

TEST(JSONValue, ComparesAndHashesByContent)
{
    EXPECT_EQ(JSONValue(0.0), JSONValue(-0.0));
    // Equal values must share a hash, so both zeros have to be brought to one form before hashing.
    EXPECT_EQ(qHash(JSONValue(0.0)), qHash(JSONValue(-0.0)));
    // NaN differs even from another NaN, as in ordinary floating point.
    EXPECT_NE(JSONValue(std::nan("")), JSONValue(std::nan("")));

    // The same members in another order: objects ignore key order, while the arrays below do not
    // ignore theirs.
    const JSONValue a = decode(R"({"x":1,"y":[true,null,"s"]})");
    const JSONValue b = decode(R"({"y":[true,null,"s"],"x":1})");
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    EXPECT_NE(decode("[1,2]"), decode("[2,1]"));
    EXPECT_NE(decode(R"({"x":1})"), decode(R"({"x":1,"y":2})"));

    // Canonically equivalent texts: precomposed and decomposed "é".
    const JSONValue composed(QString::fromUtf8("caf\xC3\xA9"));
    const JSONValue decomposed(QString::fromUtf8("cafe\xCC\x81"));
    EXPECT_EQ(composed, decomposed);
    EXPECT_EQ(qHash(composed), qHash(decomposed));

    // The values a and b are equal, so three insertions leave two members.
    QSet<JSONValue> set {a, b, JSONValue("x")};
    EXPECT_EQ(set.size(), 2);
}

TEST(JSONValue, Accessors)
{
    const JSONValue object = decode(R"({"k":null,"s":"t","a":[1]})");
    // A key holding null gives a null value, and a missing key gives no value at all; callers can
    // tell the two apart.
    EXPECT_EQ(object[QStringLiteral("k")], JSONValue::null());
    EXPECT_EQ(object[QStringLiteral("missing")], std::nullopt);
    EXPECT_EQ(object[QStringLiteral("s")]->stringValue(), QStringLiteral("t"));
    EXPECT_EQ(object[QStringLiteral("a")]->arrayValue()->size(), 1);
    // Looking up a key in something other than an object gives no value instead of an error.
    for (const char* other : {"[1]", "\"k\"", "null"})
        EXPECT_EQ(decode(other)[QStringLiteral("k")], std::nullopt) << other;
    EXPECT_EQ(JSONValue(1.0).stringValue(), std::nullopt);
    EXPECT_EQ(JSONValue("x").arrayValue(), std::nullopt);
}

TEST(JSONValue, EncodesExactly)
{
    // The keys are already in alphabetical order and whole numbers have no decimals, so the output
    // can match byte for byte.
    const QByteArray json = R"({"a":[1,2.5,"x",false,null],"b":{"c":{}}})";
    EXPECT_EQ(JSONCodec::encode(decode(json.constData())), json);
    EXPECT_EQ(JSONCodec::encode(JSONValue("x")), QByteArray("\"x\""));
    // JSON has no text for NaN or infinity, so encoding throws, also when the number sits inside
    // an array.
    EXPECT_THROW(JSONCodec::encode(JSONValue(std::nan(""))), JSONCodec::EncodingError);
    EXPECT_THROW(JSONCodec::encode(JSONValue(JSONValue::Array {JSONValue(INFINITY)})), JSONCodec::EncodingError);
}

TEST(JSONValue, MalformedTextFails)
{
    for (const char* bad : {"", "{", "[1,]", "tru", "\"open", "1 2", "{\"a\":}"})
        EXPECT_THROW(decode(bad), JSONCodec::DecodingError) << bad;
}
