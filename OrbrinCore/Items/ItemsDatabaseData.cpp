/*
 * Decodes a database's content, strictly for its rows and leniently for the rest, and looks up a
 * saved view's layout name in its free-form configuration.
 */
#include "OrbrinCore/Items/ItemsDatabaseData.h"

QString ItemsDatabaseData::SavedView::layout() const
{
    if (const auto value = config[QStringLiteral("layout")])
        if (const auto text = value->stringValue())
            return *text;
    return QStringLiteral("table");
}

ItemsDatabaseData JSONCodec::Coder<ItemsDatabaseData>::decode(const QJsonValue& v, Decoder& d)
{
    if (!v.isObject())
        d.typeMismatch("an object", v);
    const QJsonObject object = v.toObject();
    ItemsDatabaseData out;
    const QJsonValue rows = object.value(QLatin1String("rows"));
    // Pushed before the check, so that the error for missing rows carries the path "rows".
    d.pushKey("rows");
    if (rows.isUndefined())
        d.fail(DecodingError::Kind::keyNotFound, QStringLiteral("No value for the key."));
    out.rows = Coder<QList<ItemsRow>>::decode(rows, d);
    d.pop();
    // Preset before the reader runs, so that an absent or unreadable total stays the row count:
    // three rows give 3.
    out.total = static_cast<int>(out.rows.size());
    Internal::FieldReader<ItemsDatabaseData> reader(object, out, d);
    ItemsDatabaseData::lenientFields(reader);
    return out;
}
