/*
 * Checks where the item records forgive bad JSON and where they refuse it. Fixtures are texts that
 * pass through the codec's parser and then into a record, and page fixtures start from one valid
 * base that a test extends or damages. Schemas and the secondary lists of a database fall back to
 * defaults, while rows, file records and the required parts of a page throw DecodingError. Keeping
 * these two groups apart is the point of most cases here.
 */
#include "OrbrinCore/Items/ItemsPageData.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

QJsonValue json(const char* text)
{
    return JSONCodec::parse(QByteArray(text));
}

// Works in two steps, text to QJsonValue and then to T, so that tests can also hand an edited
// QJsonObject straight to fromJSON.
template <class T>
T decode(const char* text)
{
    return JSONCodec::fromJSON<T>(json(text));
}

// Lists the property ids in schema order, which lets one comparison check both content and order.
QStringList ids(const ItemsSchema& schema)
{
    QStringList out;
    for (const auto& p : schema.properties)
        out << p.id;
    return out;
}

// The text lacks its closing brace on purpose; page() appends it before parsing.
const char* pageBase = R"({"item":{"id":"i1","workspaceId":"w1","kind":"database","title":"T","internal":false},
    "space":{"id":"w1","isStaff":true,"kind":"partner"},"perms":{"edit":true,"create":false,"upload":false,"comment":true})";

// Merges the extra keys at the top level only. Inserting an existing key replaces its whole value,
// so an extra "item" would have to be complete; tests that change one nested member edit the
// object themselves.
QJsonObject page(const char* extra = nullptr)
{
    QJsonObject o = json((QByteArray(pageBase) + "}").constData()).toObject();
    if (extra) {
        const QJsonObject more = json(extra).toObject();
        for (auto it = more.begin(); it != more.end(); ++it)
            o.insert(it.key(), it.value());
    }
    return o;
}

} // namespace

TEST(LenientDecoding, KeepsOneEntryPerElement)
{
    // The null and the 7 each leave an empty entry, so the pin with x 3 stays at index 3 and
    // positions still match the input.
    const auto list = decode<QList<JSONCodec::Lenient<ItemsFilePin>>>(
        R"([{"x":1,"y":2,"version":1}, null, 7, {"x":3,"y":4,"version":2}])");
    ASSERT_EQ(list.size(), 4);
    EXPECT_TRUE(list[0].value);
    EXPECT_FALSE(list[1].value);
    EXPECT_FALSE(list[2].value);
    EXPECT_EQ(list[3].value->x, 3);
    EXPECT_TRUE(decode<QList<JSONCodec::Lenient<ItemsFilePin>>>("[]").isEmpty());
    // The leniency covers elements, not the list itself: an object in place of the array still
    // throws.
    EXPECT_THROW(decode<QList<JSONCodec::Lenient<ItemsFilePin>>>("{}"), JSONCodec::DecodingError);
}

TEST(ItemsSchema, ReadsLenientlyWithFallbackAndOrder)
{
    // A schema without properties gets one fallback property, so primary() has something to
    // return.
    const auto fallback = decode<ItemsSchema>("{}");
    ASSERT_EQ(fallback.properties.size(), 1);
    EXPECT_EQ(fallback.properties[0], ItemsSchema::fallbackProperty());
    EXPECT_EQ(fallback.properties[0].name, QStringLiteral("Name"));
    EXPECT_EQ(fallback.primary()->id, QStringLiteral("name"));
    EXPECT_EQ(decode<ItemsSchema>(R"({"properties":"x"})").properties.size(), 1);

    // The first entry with an id wins, so the later "a" named "B" is dropped, as are the entry
    // without an id and the number. The survivor takes its id as its name and "text" as its type.
    const auto deduped = decode<ItemsSchema>(R"({"properties":[{"id":"a"},{"id":"a","name":"B"},{"name":"N"},7]})");
    ASSERT_EQ(deduped.properties.size(), 1);
    EXPECT_EQ(deduped.properties[0].name, QStringLiteral("a"));
    EXPECT_EQ(deduped.properties[0].type, QStringLiteral("text"));
    EXPECT_FALSE(deduped.properties[0].primary);

    const auto ordered = decode<ItemsSchema>(
        R"({"properties":[{"id":"a"},{"id":"b","primary":true},{"id":"c"},{"id":"d","primary":true}]})");
    // Primary properties move to the front and both groups keep their input order: a, b, c, d with
    // b and d primary becomes b, d, a, c. primary() then gives the first of them.
    EXPECT_EQ(ids(ordered), (QStringList {"b", "d", "a", "c"}));
    EXPECT_EQ(ordered.primary()->id, QStringLiteral("b"));

    // The fallbacks need an object to work on; an array at the top level is an error.
    EXPECT_THROW(decode<ItemsSchema>("[]"), JSONCodec::DecodingError);
}

TEST(ItemsSchema, PropertyMembersTakeDefaultsOnWrongTypes)
{
    // A member of the wrong type takes its default without costing the property its other members.
    // The name 5 gives way to the id, and one number among the options empties the whole list
    // instead of leaving just "x". The text "true" does not count as a boolean.
    const auto p = decode<ItemsSchema>(R"({"properties":[{"id":"s","name":5,"type":"select","options":["x",3],
        "primary":"true","colors":{"x":"red"},"target":9,"clientHidden":true}]})").properties[0];
    EXPECT_EQ(p.name, QStringLiteral("s"));
    EXPECT_TRUE(p.options.isEmpty());
    EXPECT_FALSE(p.primary);
    EXPECT_EQ(p.colors.value("x"), QStringLiteral("red"));
    EXPECT_EQ(p.target, std::nullopt);
    EXPECT_TRUE(p.clientHidden);
    EXPECT_TRUE(p.isChoice());
    EXPECT_FALSE(p.isList());

    // The columns are type, read-only, choice and list. A type may be in two groups, as
    // multi_select is both choice and list, and "Select" is in none because the comparison
    // respects case.
    const std::vector<std::tuple<QString, bool, bool, bool>> kinds = {
        {"text", false, false, false},      {"select", false, true, false}, {"multi_select", false, true, true},
        {"status", false, true, false},     {"relation", false, false, true}, {"person", false, false, true},
        {"files", false, false, true},      {"id", true, false, false},     {"formula", true, false, false},
        {"created_time", true, false, false}, {"Select", false, false, false},
    };
    for (const auto& [type, readOnly, choice, list] : kinds) {
        ItemsProperty property;
        property.type = type;
        EXPECT_EQ(property.isReadOnly(), readOnly) << type.toStdString();
        EXPECT_EQ(property.isChoice(), choice) << type.toStdString();
        EXPECT_EQ(property.isList(), list) << type.toStdString();
    }
}

TEST(ItemsDatabaseData, DefaultsAndStrictRows)
{
    // The total given as the text "12" is not converted to a number; it gives 0 here, with no
    // rows.
    const auto empty = decode<ItemsDatabaseData>(R"({"rows":[],"total":"12"})");
    EXPECT_EQ(empty.total, 0);
    EXPECT_EQ(empty.currency, QStringLiteral("CZK"));
    EXPECT_FALSE(empty.canEdit || empty.canManage || empty.isStaff || empty.canSubmit || empty.rowsFailed);
    EXPECT_TRUE(empty.relations.isEmpty() && empty.people.isEmpty() && empty.files.isEmpty() && empty.savedViews.isEmpty());

    // No total is given, and 2 is expected, in step with the two rows. A person may lack a name,
    // as u1 does.
    const auto full = decode<ItemsDatabaseData>(R"({"rows":[{"id":"r1","data":{"a":"x","b":[1,2]}},{"id":"r2","data":{},"pageId":"p"}],
        "people":[{"id":"u1"},{"id":"u2","name":"Ana"}],"files":[{"id":"f","title":"T"},{"id":"g"}],
        "relations":{"db2":[{"id":"x","title":"X"}]},"clientCount":{"visible":1,"total":2},"canEdit":true,"currency":"EUR"})");
    EXPECT_EQ(full.total, 2);
    EXPECT_EQ(full.people.size(), 2);
    EXPECT_TRUE(full.files.isEmpty()); // one entry lacks its title: the whole list defaults
    EXPECT_EQ(full.relations.value("db2").size(), 1);
    EXPECT_EQ(full.clientCount, (ItemsDatabaseData::ClientCount {1, 2}));
    EXPECT_EQ(full.rows[0].data.value("b"), JSONValue(JSONValue::Array {1, 2}));
    EXPECT_EQ(full.currency, QStringLiteral("EUR"));

    // Rows have no fallback: a missing list, a row without data and an object in place of the list
    // each fail the whole decode.
    for (const char* broken : {R"({})", R"({"rows":[{"id":"r"}]})", R"({"rows":{}})"})
        EXPECT_THROW(decode<ItemsDatabaseData>(broken), JSONCodec::DecodingError) << broken;
}

TEST(ItemsDatabaseData, SavedViewLayout)
{
    // Only an object with a text under "layout" sets the layout. A number there, no key, or a
    // config that is an array or the bare text "board" gives "table".
    const std::vector<std::pair<const char*, QString>> cases = {
        {R"({"layout":"board"})", "board"}, {R"({"layout":3})", "table"}, {"{}", "table"}, {"[]", "table"}, {"\"board\"", "table"}};
    for (const auto& [config, layout] : cases) {
        ItemsDatabaseData::SavedView view;
        view.config = JSONValue::fromQJsonValue(json(config));
        EXPECT_EQ(view.layout(), layout) << config;
    }
}

TEST(ItemsFileData, ReadsStrictlyAndWritesPins)
{
    // The url may be absent, but versions and threads must be there even when they are empty.
    const auto file = decode<ItemsFileData>(R"({"versions":[],"threads":[]})");
    EXPECT_EQ(file.url, std::nullopt);
    EXPECT_TRUE(file.versions.isEmpty());
    EXPECT_THROW(decode<ItemsFileData>(R"({"versions":[]})"), JSONCodec::DecodingError);

    const auto thread = decode<ItemsFileThread>(R"({"id":"t","body":"B","createdAt":"c","internal":true,"pin":null,
        "approval":true,"answer":null,"resolved":false,"replies":[{"id":"r","body":"x","createdAt":"c"}]})");
    EXPECT_EQ(thread.pin, std::nullopt);
    EXPECT_EQ(thread.answer, std::nullopt);
    // Changing the text of one reply must make the threads unequal, so equality has to reach into
    // the nested list.
    auto changed = thread;
    changed.replies[0].body = "y";
    EXPECT_NE(thread, changed);
    EXPECT_THROW(decode<ItemsFileThread>(R"({"id":"t","body":"B","createdAt":"c","internal":true,"approval":true,
        "resolved":false})"), JSONCodec::DecodingError);
    EXPECT_THROW(decode<ItemsFileVersion>(R"({"version":1,"name":"a","mime":"m","size":"1.5","createdAt":"c"})"),
                 JSONCodec::DecodingError);

    // Objects are compared instead of bytes, so key order plays no part. An empty page number
    // leaves its key out; it is not written as null.
    EXPECT_EQ(JSONCodec::toJSON(ItemsFilePin {0.5, 0.25, 2, 3}).toObject(),
              json(R"({"x":0.5,"y":0.25,"page":2,"version":3})").toObject());
    EXPECT_EQ(JSONCodec::toJSON(ItemsFilePin {1, 2, std::nullopt, 3}).toObject(), json(R"({"x":1,"y":2,"version":3})").toObject());
}

TEST(ItemsPageData, ReadsAPageByItsParts)
{
    // A page with neither part leaves both empty, and an explicit null counts the same as an
    // absent key.
    const auto plain = JSONCodec::fromJSON<ItemsPageData>(page());
    EXPECT_FALSE(plain.database || plain.file);
    // The base fixture gives the space kind as "partner", which reads as client.
    EXPECT_EQ(plain.space.kind, SpaceKind::client);
    EXPECT_FALSE(JSONCodec::fromJSON<ItemsPageData>(page(R"({"database":null,"file":null})")).database);

    const auto withSchema = JSONCodec::fromJSON<ItemsPageData>(page(R"({"database":{"rows":[]}})"));
    ASSERT_TRUE(withSchema.database);

    // QJsonObject hands out copies, so the edited item must be inserted back into the page before
    // decoding.
    QJsonObject o = page();
    QJsonObject item = o.value("item").toObject();
    item.insert("dbSchema", QJsonObject());
    item.insert("fileSize", 2048);
    o.insert("item", item);
    const auto decoded = JSONCodec::fromJSON<ItemsPageData>(o);
    EXPECT_EQ(decoded.item.fileSize, 2048);
    // An empty schema object is still a schema: the member is set and holds the fallback property,
    // whereas a page without the key also decodes.
    ASSERT_TRUE(decoded.item.dbSchema);
    EXPECT_EQ(decoded.item.dbSchema->properties, QList<ItemsProperty> {ItemsSchema::fallbackProperty()});

    auto other = decoded.item;
    other.updatedByName = "Ana";
    EXPECT_NE(other, decoded.item);

    // The file size may be absent, but once present it must be a number; the text "2048" is
    // refused.
    item.insert("fileSize", "2048");
    o.insert("item", item);
    EXPECT_THROW(JSONCodec::fromJSON<ItemsPageData>(o), JSONCodec::DecodingError);

    // A missing permission is an error and is not read as false.
    QJsonObject noComment = page();
    noComment.insert("perms", json(R"({"edit":true,"create":false,"upload":false})"));
    EXPECT_THROW(JSONCodec::fromJSON<ItemsPageData>(noComment), JSONCodec::DecodingError);
    QJsonObject noKind = page();
    QJsonObject kindless = noKind.value("item").toObject();
    kindless.remove("kind");
    noKind.insert("item", kindless);
    EXPECT_THROW(JSONCodec::fromJSON<ItemsPageData>(noKind), JSONCodec::DecodingError);
}
