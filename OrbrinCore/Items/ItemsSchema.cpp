/*
 * Reads a database's column list into an ordered schema and classifies columns by their type name.
 * The schema decoder drops unreadable entries and passes the rest to fromProperties, which removes
 * repeats, puts title columns first and makes sure that at least one column remains. The type
 * tests are exact and case-sensitive, so an unknown type belongs to no group.
 */
#include "OrbrinCore/Items/ItemsSchema.h"

#include <QSet>

bool ItemsProperty::isReadOnly() const
{
    static const QSet<QString> kinds = {"created_time", "edited_time", "formula", "rollup", "id"};
    return kinds.contains(type);
}

bool ItemsProperty::isChoice() const
{
    static const QSet<QString> kinds = {"select", "multi_select", "status"};
    return kinds.contains(type);
}

bool ItemsProperty::isList() const
{
    // Overlaps with isChoice: "multi_select" is in both sets, while "select" is a choice but no
    // list.
    static const QSet<QString> kinds = {"multi_select", "relation", "person", "files"};
    return kinds.contains(type);
}

std::optional<ItemsProperty> ItemsSchema::primary() const
{
    // A schema with only ordinary columns yields nothing here, as the fallback title column is
    // added only to an empty one.
    for (const ItemsProperty& property : properties)
        if (property.primary)
            return property;
    return std::nullopt;
}

ItemsProperty ItemsSchema::fallbackProperty()
{
    ItemsProperty property;
    property.id = QStringLiteral("name");
    property.name = QStringLiteral("Name");
    property.type = QStringLiteral("text");
    property.primary = true;
    return property;
}

ItemsSchema ItemsSchema::fromProperties(const QList<ItemsProperty>& read)
{
    QSet<QString> seen;
    QList<ItemsProperty> primaries;
    QList<ItemsProperty> others;
    for (const ItemsProperty& property : read) {
        // The first occurrence wins, even when a later one is primary: a, b (primary), a (primary)
        // gives b, a with a not primary.
        if (seen.contains(property.id))
            continue;
        seen.insert(property.id);
        (property.primary ? primaries : others).push_back(property);
    }
    if (primaries.isEmpty() && others.isEmpty())
        primaries.push_back(fallbackProperty());
    return {primaries + others};
}

ItemsProperty JSONCodec::Coder<ItemsProperty>::decode(const QJsonValue& v, Decoder& d)
{
    if (!v.isObject())
        d.typeMismatch("an object", v);
    const QJsonObject object = v.toObject();
    ItemsProperty out;
    // Read ahead of the other fields because the name preset below needs it; an "id" that cannot
    // be read fails the whole property.
    d.pushKey("id");
    out.id = Coder<QString>::decode(object.value(QLatin1String("id")), d);
    d.pop();
    // The name falls back to the id.
    out.name = out.id;
    Internal::FieldReader<ItemsProperty> reader(object, out, d);
    ItemsProperty::fields(reader);
    return out;
}

ItemsSchema JSONCodec::Coder<ItemsSchema>::decode(const QJsonValue& v, Decoder& d)
{
    if (!v.isObject())
        d.typeMismatch("an object", v);
    const QJsonValue list = v.toObject().value(QLatin1String("properties"));
    QList<ItemsProperty> read;
    // A missing or non-array "properties" is no error: the list stays empty and fromProperties
    // supplies the fallback column.
    if (list.isArray()) {
        d.pushKey("properties");
        read = presentValues(Coder<QList<Lenient<ItemsProperty>>>::decode(list, d));
        d.pop();
    }
    return ItemsSchema::fromProperties(read);
}
