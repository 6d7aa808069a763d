/*
 * Checks PropertyList::read on both encodings, binary and XML, against the same expected values,
 * then on broken input, where it has to return no value and a fitting error. Binary input is put
 * together by a small writer: objects are added one by one, each add returns the index by which
 * others refer to it, and build appends the offset table and the trailer. Because the writer does
 * not check what it is given, it can also produce cycles, wrong counts and references to nowhere.
 * The remaining tests cover edge values, truncation, corruption and the configurable limits.
 */
#include "OrbrinCore/Config/PropertyList.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QJsonDocument>
#include <QTimeZone>
#include <QVariantList>
#include <QVariantMap>

#include <bit>
#include <functional>

namespace {

// Keeps the low width bytes of value, most significant first: 70000 in 4 bytes is 00 01 11 70.
// Higher bits that do not fit are dropped.
QByteArray bigEndian(quint64 value, int width)
{
    QByteArray out(width, '\0');
    // Fills from the last byte backwards, since the lowest 8 bits are taken off first.
    for (int i = width - 1; i >= 0; --i, value >>= 8)
        out[i] = static_cast<char>(value & 0xFF);
    return out;
}

QByteArray byte(int value) { return QByteArray(1, static_cast<char>(value)); }

// Writes binary property lists object by object, so that tests can build both
// sound files and broken ones.
class BinaryPlist {
public:
    // Both sizes are in bytes. They are used when encoding and again written to the trailer, so a
    // reader finds them consistent unless a test patches the trailer.
    explicit BinaryPlist(int refSize = 1, int offsetSize = 2) : m_refSize(refSize), m_offsetSize(offsetSize) { }

    // The index returned is the object's place in the offset table and the number that arrays and
    // dictionaries store to refer to it.
    int add(const QByteArray& encoded)
    {
        m_objects.append(encoded);
        return static_cast<int>(m_objects.size() - 1);
    }

    // The type goes into the high four bits and the count into the low four. From 15 on, the low
    // bits are all ones and the count follows as an 8-byte integer object: 20 bytes of data start
    // with 4F 13 and then 20 in 8 bytes.
    static QByteArray marker(int type, quint64 count)
    {
        if (count < 15)
            return byte(type << 4 | static_cast<int>(count));
        return byte(type << 4 | 0xF) + byte(0x13) + bigEndian(count, 8);
    }
    // The width is given as a power of two, so integer(70000, 2) writes the marker 12 and 4 bytes.
    int integer(quint64 value, int widthPower) { return add(byte(0x10 | widthPower) + bigEndian(value, 1 << widthPower)); }
    int ascii(const QByteArray& text) { return add(marker(0x5, static_cast<quint64>(text.size())) + text); }
    // The count is in UTF-16 units, not bytes: "Plzeň" has the count 5 followed by 10 bytes.
    int utf16(const QString& text)
    {
        QByteArray encoded = marker(0x6, static_cast<quint64>(text.size()));
        for (const QChar c : text)
            encoded += bigEndian(c.unicode(), 2);
        return add(encoded);
    }
    // bit_cast takes the bit pattern of the number, where an ordinary conversion would write its
    // rounded value.
    int real(double value) { return add(byte(0x23) + bigEndian(std::bit_cast<quint64>(value), 8)); }
    int real32(float value) { return add(byte(0x22) + bigEndian(std::bit_cast<quint32>(value), 4)); }
    // Seconds count from the start of 2001 in UTC: 90000 is 25 hours, so 2001-01-02 01:00.
    int date(double seconds) { return add(byte(0x33) + bigEndian(std::bit_cast<quint64>(seconds), 8)); }
    int data(const QByteArray& bytes) { return add(marker(0x4, static_cast<quint64>(bytes.size())) + bytes); }
    int boolean(bool value) { return add(byte(value ? 0x09 : 0x08)); }
    // The indices are not checked against the objects, which lets a test refer to one that does
    // not exist.
    QByteArray refs(const QList<int>& indices) const
    {
        QByteArray out;
        for (const int index : indices)
            out += bigEndian(static_cast<quint64>(index), m_refSize);
        return out;
    }
    int array(const QList<int>& elements) { return add(marker(0xA, static_cast<quint64>(elements.size())) + refs(elements)); }
    // The keys come first and then the values, under a single count taken from the keys, so both
    // lists have to be of the same length in a sound file.
    int dict(const QList<int>& keys, const QList<int>& values)
    {
        return add(marker(0xD, static_cast<quint64>(keys.size())) + refs(keys) + refs(values));
    }
    // Reserves an index whose bytes are set later, for references forward.
    int reserve() { return add(QByteArray()); }
    // Replaces the bytes of an index from add or reserve. An index reserved but not set stays an
    // object of no bytes.
    void set(int index, const QByteArray& encoded) { m_objects[index] = encoded; }

    // Lays out the header, the objects in order of their index, the offset table and the trailer.
    // It changes nothing in the writer, and top is written as given.
    QByteArray build(int top) const
    {
        QByteArray out("bplist00");
        QList<quint64> offsets;
        for (const auto& object : m_objects) {
            // Taken before the object is appended, so it marks the object's first byte; the first
            // object lies at 8, right after the header.
            offsets.append(static_cast<quint64>(out.size()));
            out += object;
        }
        const auto table = static_cast<quint64>(out.size());
        for (const quint64 offset : offsets)
            out += bigEndian(offset, m_offsetSize);
        // Six zero bytes, two one-byte sizes and three 8-byte numbers make up the 32 bytes of the
        // trailer.
        out += QByteArray(6, '\0') + byte(m_offsetSize) + byte(m_refSize);
        out += bigEndian(static_cast<quint64>(m_objects.size()), 8) + bigEndian(static_cast<quint64>(top), 8)
            + bigEndian(table, 8);
        return out;
    }

private:
    int m_refSize;
    int m_offsetSize;
    QList<QByteArray> m_objects;
};

// Trailer fields, counted from the start of the 32-byte trailer.
enum TrailerField { offsetSizeField = 6, refSizeField = 7, countField = 8, topField = 16, tableField = 24 };

// Overwrites one trailer field in a copy, found by counting back from the end, so the caller's
// sound file can be patched again.
QByteArray patchTrailer(QByteArray bytes, TrailerField field, quint64 value)
{
    // The two size fields before countField take one byte each, the fields from there on take 8.
    const int width = field < countField ? 1 : 8;
    bytes.replace(bytes.size() - 32 + field, width, bigEndian(value, width));
    return bytes;
}

QDateTime utc(int year, int month, int day, int hour = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, 0), QTimeZone::utc());
}

// Serves failure messages only. JSON does not keep all types apart, so it is not used for
// comparing.
std::string dump(const std::optional<QVariant>& value)
{
    if (!value)
        return "no value";
    return QJsonDocument::fromVariant(*value).toJson(QJsonDocument::Compact).toStdString();
}

// The values that the binary and the XML sample both have to yield. The integers are qlonglong
// except for huge, which exceeds that range and needs quint64.
const QVariantMap& richExpected()
{
    static const QVariantMap expected {
        {QStringLiteral("name"), QStringLiteral("Ana")},
        {QStringLiteral("city"), QStringLiteral("Plzeň")},
        {QStringLiteral("count"), qlonglong {7}},
        {QStringLiteral("wide"), qlonglong {70000}},
        {QStringLiteral("negative"), qlonglong {-5}},
        {QStringLiteral("huge"), QVariant::fromValue(std::numeric_limits<quint64>::max())},
        {QStringLiteral("ratio"), 2.5},
        {QStringLiteral("on"), true},
        {QStringLiteral("off"), false},
        {QStringLiteral("when"), utc(2001, 1, 2, 1)},
        {QStringLiteral("blob"), QByteArray("0123456789abcdefghij")},
        {QStringLiteral("list"), QVariantList {qlonglong {1}, QStringLiteral("x"), QStringLiteral("x")}},
        {QStringLiteral("nested"), QVariantMap {{QStringLiteral("empty"), QVariantList {}}}},
    };
    return expected;
}

// Encodes the values of richExpected. Keys and values are paired by position, so an entry added to
// one list needs its partner at the same place in the other.
QByteArray richBinary(int refSize = 1, int offsetSize = 2)
{
    BinaryPlist p(refSize, offsetSize);
    // One object referred to twice from the same array. Sharing is allowed and must not be
    // mistaken for a cycle.
    const int x = p.ascii("x");
    const QList<int> keys {p.ascii("name"), p.ascii("city"), p.ascii("count"), p.ascii("wide"), p.ascii("negative"),
        p.ascii("huge"), p.ascii("ratio"), p.ascii("on"), p.ascii("off"), p.ascii("when"), p.ascii("blob"),
        p.ascii("list"), p.ascii("nested")};
    // The value -5 is written as 8 bytes in two's complement. Eight bytes are read as signed, so
    // the largest quint64 needs the 16-byte form, marker 14, with the upper half zero and the
    // lower half all ones.
    const QList<int> values {p.ascii("Ana"), p.utf16(QStringLiteral("Plzeň")), p.integer(7, 0), p.integer(70000, 2),
        p.integer(static_cast<quint64>(-5), 3), p.add(byte(0x14) + bigEndian(0, 8) + bigEndian(~quint64 {0}, 8)),
        p.real(2.5), p.boolean(true), p.boolean(false), p.date(90000.0), p.data("0123456789abcdefghij"),
        p.array({p.integer(1, 1), x, x}), p.dict({p.ascii("empty")}, {p.array({})})};
    // The argument is evaluated first, so the dictionary is already among the objects when build
    // walks them.
    return p.build(p.dict(keys, values));
}

// Spells some values differently on purpose: 0x11170 is 70000, 02:00 at +01:00 is 01:00 in UTC,
// and the base64 text is broken over two indented lines.
const char* const richXML = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<!-- preferences -->
<dict>
    <key>name</key><string>Ana</string>
    <key>city</key><string>Plzeň</string>
    <key>count</key><integer>7</integer>
    <key>wide</key><integer>0x11170</integer>
    <key>negative</key><integer>-5</integer>
    <key>huge</key><integer>18446744073709551615</integer>
    <key>ratio</key><real>2.5</real>
    <key>on</key><true/>
    <key>off</key><false/>
    <key>when</key><date>2001-01-02T02:00:00+01:00</date>
    <key>blob</key><data>
        MDEyMzQ1Njc4OWFi
        Y2RlZmdoaWo=
    </data>
    <key>list</key><array><integer>1</integer><string>x</string><string>x</string></array>
    <key>nested</key><dict><key>empty</key><array/></dict>
</dict>
</plist>
)";

} // namespace

TEST(PropertyList, ReadsEveryKindOfValue)
{
    const std::pair<const char*, QByteArray> inputs[] = {
        {"binary", richBinary()},
        {"binary, wide references and offsets", richBinary(2, 8)},
        {"XML", QByteArray(richXML)},
    };
    for (const auto& [name, bytes] : inputs) {
        SCOPED_TRACE(name);
        QString error;
        const auto value = PropertyList::read(bytes, &error);
        ASSERT_TRUE(value) << error.toStdString();
        EXPECT_EQ(*value, QVariant(richExpected())) << dump(value);
        const QVariantMap map = value->toMap();
        // Comparing QVariants converts between number types, so equality alone would let an
        // integer pass as a double. The types are therefore checked too.
        EXPECT_EQ(map.value(QStringLiteral("count")).typeId(), QMetaType::LongLong);
        EXPECT_EQ(map.value(QStringLiteral("huge")).typeId(), QMetaType::ULongLong);
        EXPECT_EQ(map.value(QStringLiteral("ratio")).typeId(), QMetaType::Double);
        EXPECT_EQ(map.value(QStringLiteral("when")).typeId(), QMetaType::QDateTime);
        EXPECT_EQ(map.value(QStringLiteral("blob")).typeId(), QMetaType::QByteArray);
    }
}

TEST(PropertyList, ReadsBinaryScalarsAtTheEdges)
{
    // Lets the callback add objects to an empty writer and return the index of the top one, which
    // build then uses.
    const auto single = [](const std::function<int(BinaryPlist&)>& make) {
        BinaryPlist p;
        return PropertyList::read(p.build(make(p)));
    };
    // The 4-byte float has to come back as a double; 0.5 is exact in both.
    EXPECT_EQ(single([](auto& p) { return p.real32(0.5f); }), QVariant(0.5));
    // With just the top bit set, the 8 bytes mean -2^63 as a signed number.
    EXPECT_EQ(single([](auto& p) { return p.integer(0x8000000000000000, 3); }),
        QVariant(std::numeric_limits<qlonglong>::min()));
    // From 1970 to 2001 there are 11323 days of 86400 seconds, which makes 978307200.
    EXPECT_EQ(single([](auto& p) { return p.date(-978307200.0); }), QVariant(utc(1970, 1, 1)));
    // 300 does not fit into the marker, so this goes through the long form of the count.
    EXPECT_EQ(single([](auto& p) { return p.data(QByteArray(300, 'z')); }), QVariant(QByteArray(300, 'z')));
    // Empty text is a value of its own and must not be confused with a failed read.
    EXPECT_EQ(single([](auto& p) { return p.ascii(""); }), QVariant(QString()));
}

TEST(PropertyList, RefusesMalformedBinaryLists)
{
    const QByteArray sound = richBinary();
    // The patched rows are built on this file. If it did not read, they could fail for a reason
    // other than their patch.
    ASSERT_TRUE(PropertyList::read(sound));
    const auto single = [](const std::function<int(BinaryPlist&)>& make) {
        BinaryPlist p;
        return p.build(make(p));
    };
    // The index is reserved before the contents exist, so the array can hold the number 1 and
    // itself.
    const auto selfContaining = [] {
        BinaryPlist p;
        const int array = p.reserve();
        p.set(array, BinaryPlist::marker(0xA, 2) + p.refs({p.integer(1, 0), array}));
        return p.build(array);
    };
    // The cycle runs through two objects and two kinds of container: array a holds dictionary b,
    // whose value is a.
    const auto mutual = [] {
        BinaryPlist p;
        const int a = p.reserve();
        const int b = p.dict({p.ascii("a")}, {a});
        p.set(a, BinaryPlist::marker(0xA, 1) + p.refs({b}));
        return p.build(a);
    };
    // Wraps an empty array depth times, so nested(200) holds 201 arrays one inside another.
    const auto nested = [](int depth) {
        BinaryPlist p;
        int inner = p.array({});
        for (int i = 0; i < depth; ++i)
            inner = p.array({inner});
        return p.build(inner);
    };
    // A shared chain, read first near the top, referenced again deep down.
    const auto sharedDeep = [] {
        // The top array reaches the chain directly through 102 arrays and by way of the wrapper
        // through 202. A reader that remembers the chain from its first reading still has to
        // notice the greater depth of the second.
        BinaryPlist p;
        int chain = p.array({});
        for (int i = 0; i < 100; ++i)
            chain = p.array({chain});
        int wrapper = chain;
        for (int i = 0; i < 100; ++i)
            wrapper = p.array({wrapper});
        return p.build(p.array({chain, wrapper}));
    };
    // Each level refers twice to the one below: 2^40 values once expanded.
    const auto doubling = [] {
        // The file has just 41 objects, so a limit on its bytes would not catch it; the expanded
        // size has to be counted.
        BinaryPlist p;
        int inner = p.ascii("x");
        for (int i = 0; i < 40; ++i)
            inner = p.array({inner, inner});
        return p.build(inner);
    };

    // Each row breaks one rule and names a part of the expected message. In the "object offset"
    // row, 2-byte offsets are read as 8-byte ones: the first four, starting 00 08 00 0A, merge
    // into one huge offset. The count is cut to 2 there so that the table still fits, and the top
    // to 0 so that it stays below the count. In the row with ~0 UTF-16 units, turning the count
    // into bytes would wrap round in 64 bits.
    const std::pair<QByteArray, const char*> cases[] = {
        {"bplist00" + QByteArray(20, '\0'), "too short"},
        {QByteArray(sound).replace(0, 8, "bplist01"), "version"},
        {patchTrailer(sound, offsetSizeField, 0), "integer sizes"},
        {patchTrailer(sound, refSizeField, 9), "integer sizes"},
        {patchTrailer(sound, topField, 1000), "top object"},
        {patchTrailer(sound, topField, ~quint64 {0}), "top object"},
        {patchTrailer(sound, tableField, static_cast<quint64>(sound.size())), "offset table"},
        {patchTrailer(sound, tableField, 3), "offset table"},
        {patchTrailer(sound, countField, 1u << 20), "object count"},
        {patchTrailer(sound, countField, 0), "object count"},
        {patchTrailer(patchTrailer(patchTrailer(sound, offsetSizeField, 8), countField, 2), topField, 0), "object offset"},
        {single([](auto& p) { return p.array({p.integer(1, 0), 57}); }), "reference out of range"},
        {single([](auto& p) { return p.add(BinaryPlist::marker(0xA, quint64 {1} << 62) + byte(0)); }), "past its data"},
        {single([](auto& p) { return p.add(BinaryPlist::marker(0x5, 1000) + "abc"); }), "past its data"},
        {single([](auto& p) { return p.add(BinaryPlist::marker(0x6, ~quint64 {0}) + "ab"); }), "past its data"},
        {single([](auto& p) { return p.add(byte(0x13) + "abc"); }), "past its data"},
        {single([](auto& p) { return p.add(byte(0x5F) + byte(0x23)); }), "bad length"},
        {single([](auto& p) { return p.dict({p.integer(1, 0)}, {p.ascii("v")}); }), "key is not text"},
        {single([](auto& p) { return p.add(BinaryPlist::marker(0x5, 2) + "\xc3\xa9"); }), "non-ASCII"},
        {single([](auto& p) { return p.add(byte(0x15) + QByteArray(32, '\0')); }), "integer width"},
        {single([](auto& p) { return p.add(byte(0x14) + bigEndian(1, 8) + bigEndian(0, 8)); }), "integer out of range"},
        {single([](auto& p) { return p.date(std::numeric_limits<double>::quiet_NaN()); }), "date out of range"},
        {single([](auto& p) { return p.date(1e300); }), "date out of range"},
        {single([](auto& p) { return p.add(byte(0x80) + byte(1)); }), "unsupported marker"},
        {single([](auto& p) { return p.add(byte(0x00)); }), "unsupported marker"},
        {single([](auto& p) { return p.add(BinaryPlist::marker(0xC, 0)); }), "unsupported marker"},
        {selfContaining(), "cyclic"},
        {mutual(), "cyclic"},
        {nested(200), "too deep"},
        {sharedDeep(), "too deep"},
        {doubling(), "too large"},
    };
    for (const auto& [bytes, reason] : cases) {
        SCOPED_TRACE(reason);
        QString error;
        EXPECT_EQ(PropertyList::read(bytes, &error), std::nullopt);
        // Looks for a fragment of the message, so its wording may change around that part.
        EXPECT_TRUE(error.contains(QLatin1String(reason))) << error.toStdString();
    }

    // The depth limit has to leave room for this: 101 nested arrays are read, 201 are refused
    // above.
    EXPECT_TRUE(PropertyList::read(nested(100)));
}

TEST(PropertyList, SurvivesTruncatedAndCorruptedBinaryLists)
{
    const QByteArray sound = richBinary();
    // The trailer is found from the end of the input, so cutting off even one byte moves its
    // fields; no shorter prefix, the empty one included, may be read.
    for (qsizetype length = 0; length < sound.size(); ++length)
        EXPECT_FALSE(PropertyList::read(sound.left(length))) << length;
    // Every single-byte change is either refused or read; none may crash or
    // read outside the input (the sanitizers watch).
    for (qsizetype i = 8; i < sound.size(); ++i) {
        // In a marker, low bits of all ones announce a long count, so 5F, 6F, AF and DF turn it
        // into text, an array or a dictionary whose length is taken from whatever follows.
        for (const int value : {0x00, 0x0F, 0x1F, 0x5F, 0x6F, 0xAF, 0xDF, 0xFF}) {
            QByteArray corrupt = sound;
            corrupt[i] = static_cast<char>(value);
            (void)PropertyList::read(corrupt);
        }
    }
}

TEST(PropertyList, ReadsXMLSpellings)
{
    const auto read = [](const char* body) {
        return PropertyList::read(QByteArray("<plist version=\"1.0\">") + body + "</plist>");
    };
    // Blanks around the number are ignored, and the lowest signed value has to pass without
    // overflow.
    EXPECT_EQ(read("<integer> -9223372036854775808 </integer>"), QVariant(std::numeric_limits<qlonglong>::min()));
    EXPECT_EQ(read("<integer>+0X1f</integer>"), QVariant(qlonglong {31}));
    EXPECT_EQ(read("<real>-infinity</real>"), QVariant(-std::numeric_limits<double>::infinity()));
    EXPECT_EQ(read("<real>1e3</real>"), QVariant(1000.0));
    EXPECT_EQ(read("<date>2024-05-01T12:00:00Z</date>"), QVariant(utc(2024, 5, 1, 12)));
    EXPECT_EQ(read("<string>a &amp; b &#x17E;</string>"), QVariant(QStringLiteral("a & b ž")));
    // An empty element still gives a value, for text as for data below.
    EXPECT_EQ(read("<string/>"), QVariant(QString()));
    EXPECT_EQ(read("<data></data>"), QVariant(QByteArray()));
    // When a key occurs twice, the later value wins.
    EXPECT_EQ(read("<dict><key>a</key><integer>1</integer><key>a</key><integer>2</integer></dict>"),
        QVariant(QVariantMap {{QStringLiteral("a"), qlonglong {2}}}));
}

TEST(PropertyList, RefusesMalformedXML)
{
    // Opens and closes the same number of arrays, so the XML itself is well-formed and depth is
    // the sole reason to refuse it.
    QByteArray deep = "<plist>";
    for (int i = 0; i < 200; ++i)
        deep += "<array>";
    for (int i = 0; i < 200; ++i)
        deep += "</array>";
    deep += "</plist>";

    // Structure, spelling and range are covered in turn. The two integers out of range lie just
    // past the ends: 18446744073709551616 is 2^64, one more than quint64 holds, and
    // -9223372036854775809 is one below -2^63. A second plist element after the first is a second
    // root, which the XML rules forbid, so it is reported as malformed and not as an extra value.
    const std::pair<QByteArray, const char*> cases[] = {
        {"", "malformed XML"},
        {"just some text", "malformed XML"},
        {"<dict><key>a</key><true/></dict>", "no plist element"},
        {"<plist></plist>", "holds no value"},
        {"<plist><string>a</string><string>b</string></plist>", "more than one value"},
        {"<plist><string>a</string></plist><plist/>", "malformed XML"},
        {"<plist><array><string>a</string>", "malformed XML"},
        {"<plist><dict><key>a</key></dict></plist>", "without value"},
        {"<plist><dict><string>a</string><string>b</string></dict></plist>", "without key"},
        {"<plist><dict>text<key>a</key><true/></dict></plist>", "unexpected text"},
        {"<plist><string>a<b/></string></plist>", "malformed XML"},
        {"<plist><integer>12a</integer></plist>", "bad integer"},
        {"<plist><integer>--1</integer></plist>", "bad integer"},
        {"<plist><integer>18446744073709551616</integer></plist>", "out of range"},
        {"<plist><integer>-9223372036854775809</integer></plist>", "out of range"},
        {"<plist><real>two</real></plist>", "bad real"},
        {"<plist><date>yesterday</date></plist>", "bad date"},
        {"<plist><data>!!!!</data></plist>", "bad base64"},
        {"<plist><true>yes</true></plist>", "Boolean with content"},
        {"<plist><set/></plist>", "unknown element"},
        {deep, "too deep"},
        // Entity expansion is bounded by the XML reader.
        {R"(<!DOCTYPE plist [<!ENTITY a "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa">
            <!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;"><!ENTITY c "&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;">
            <!ENTITY d "&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;"><!ENTITY e "&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;">]>
            <plist><string>&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;</string></plist>)",
            "malformed XML"},
    };
    for (const auto& [bytes, reason] : cases) {
        // Several rows expect the same reason, so the trace shows the start of the input instead.
        SCOPED_TRACE(bytes.left(60).toStdString());
        QString error;
        EXPECT_EQ(PropertyList::read(bytes, &error), std::nullopt);
        EXPECT_TRUE(error.contains(QLatin1String(reason))) << error.toStdString();
    }
}

TEST(PropertyList, EnforcesItsLimits)
{
    QString error;
    // The Limits objects below start from the defaults and tighten one field each, so a refusal
    // can be put down to that field.
    PropertyList::Limits small;
    small.maxBytes = 64;
    EXPECT_FALSE(PropertyList::read(QByteArray(richXML), small, &error));
    EXPECT_TRUE(error.contains(QLatin1String("too large")));

    PropertyList::Limits shallow;
    // The outermost array counts as depth 0, so a limit of 1 admits two arrays and refuses the
    // third.
    shallow.maxDepth = 1;
    EXPECT_TRUE(PropertyList::read("<plist><array><array/></array></plist>", shallow));
    EXPECT_FALSE(PropertyList::read("<plist><array><array><array/></array></array></plist>", shallow));

    PropertyList::Limits tight;
    // The two strings lie either side of the limit, with 11 and 9 characters.
    tight.maxExpandedSize = 10;
    EXPECT_FALSE(PropertyList::read("<plist><string>eleven char</string></plist>", tight));
    EXPECT_TRUE(PropertyList::read("<plist><string>nine char</string></plist>", tight));

    // A file that cannot be opened is reported like bad content, with no value and an error text;
    // {} stands for the default limits.
    EXPECT_FALSE(PropertyList::readFile(QStringLiteral("/nonexistent/prefs.plist"), {}, &error));
    EXPECT_FALSE(error.isEmpty());
}
