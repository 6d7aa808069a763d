/*
 * Parses and writes JSON text, converts key styles and reports decoding failures with the path to
 * the failing value. `parse` turns bytes into a QJsonValue, and Coder specializations turn such
 * values into typed ones. Coders push and pop steps on the Decoder's path as they descend, and
 * `fail` renders that path into the DecodingError it throws. The shared encoder and decoders at
 * the end are each built once, on first use.
 */
#include "OrbrinCore/JSON/JSONCodec.h"

#include "OrbrinCore/Base/Timestamp.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace JSONCodec {

// The base class is initialised before the members, so the message is composed before both strings
// are moved away. Path "rows" and description "x" give "rows: x"; an empty path leaves the
// description alone.
DecodingError::DecodingError(Kind kind, QString path, QString description)
    : OrbrinException(path.isEmpty() ? description : path + QStringLiteral(": ") + description)
    , m_kind(kind)
    , m_path(std::move(path))
    , m_description(std::move(description))
{
}

QString Decoder::pathText() const
{
    QString text;
    for (const Element& element : m_path) {
        // An index of 0 or more marks an array step, a negative one a key: key "rows", index 2,
        // key "id" give "rows[2].id".
        if (element.index >= 0) {
            text += QLatin1Char('[') + QString::number(element.index) + QLatin1Char(']');
            continue;
        }
        if (!text.isEmpty())
            text += QLatin1Char('.');
        text += element.literal ? QString::fromLatin1(element.literal) : element.key;
    }
    return text;
}

// Does not return. The exception also skips the pop calls of the coders it passes through, so
// whoever catches it and goes on decoding has to restore the path.
void Decoder::fail(DecodingError::Kind kind, const QString& description) const
{
    throw DecodingError(kind, pathText(), description);
}

void Decoder::typeMismatch(const char* expected, const QJsonValue& found) const
{
    // Null counts as valueNotFound, while an undefined value stays a typeMismatch whose text ends
    // in "but found nothing."
    const auto kind = found.isNull() ? DecodingError::Kind::valueNotFound : DecodingError::Kind::typeMismatch;
    fail(kind, QStringLiteral("Expected %1 but found %2.").arg(QLatin1StringView(expected), QLatin1StringView(kindName(found))));
}

const char* kindName(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Null: return "null";
    case QJsonValue::Bool: return "a Boolean";
    case QJsonValue::Double: return "a number";
    case QJsonValue::String: return "a string";
    case QJsonValue::Array: return "an array";
    case QJsonValue::Object: return "an object";
    case QJsonValue::Undefined: break;
    }
    return "nothing";
}

// snake_case to camelCase as the shared snake-case decoder converts keys:
// leading and trailing underscores stay, the first word stays as it is, every
// further word is capitalised ("created_at" -> "createdAt").
QString snakeToCamel(const QString& key)
{
    if (key.isEmpty() || !key.contains(QLatin1Char('_')))
        return key;
    qsizetype first = 0;
    while (first < key.size() && key[first] == QLatin1Char('_'))
        ++first;
    if (first == key.size())
        return key;
    // Sets the outer underscores aside: for "_created_at__" `first` is 1 and `last` is 10, so
    // "created_at" is converted and the result is "_createdAt__".
    qsizetype last = key.size() - 1;
    while (last > first && key[last] == QLatin1Char('_'))
        --last;

    QString out = key.left(first);
    const QStringView core = QStringView(key).mid(first, last - first + 1);
    bool firstWord = true;
    for (QStringView word : core.split(QLatin1Char('_'), Qt::SkipEmptyParts)) {
        if (firstWord) {
            out += word;
            firstWord = false;
        } else {
            // Lowering the rest of the word and skipping empty parts loses information, so the way
            // back is not exact: "user_ID" becomes "userId" and "a__b" becomes "aB".
            out += word.left(1).toString().toUpper() + word.mid(1).toString().toLower();
        }
    }
    out += QStringView(key).mid(last + 1);
    return out;
}

// camelCase to snake_case: an underscore before each upper-case run, all in
// lower case ("createdAt" -> "created_at", "userID" -> "user_id").
QString camelToSnake(const QString& key)
{
    QString out;
    out.reserve(key.size() + 4);
    for (qsizetype i = 0; i < key.size(); ++i) {
        const QChar c = key[i];
        if (c.isUpper()) {
            // A capital opens a word after anything but a capital or an underscore, digits
            // included: "v2Id" gives "v2_id".
            const bool previousLower = i > 0 && !key[i - 1].isUpper() && key[i - 1] != QLatin1Char('_');
            // Splits the last capital of a run from it when a lower-case letter follows:
            // "parseURLFast" gives "parse_url_fast".
            const bool nextLower = i + 1 < key.size() && key[i + 1].isLower() && i > 0 && key[i - 1].isUpper();
            if (previousLower || nextLower)
                out += QLatin1Char('_');
            out += c.toLower();
        } else {
            out += c;
        }
    }
    return out;
}

Instant Coder<Instant>::decode(const QJsonValue& v, Decoder& d)
{
    const QString text = Coder<QString>::decode(v, d);
    if (const auto instant = Timestamp::parse(QStringView(text)))
        return *instant;
    // No return is needed after this, as `fail` throws.
    d.fail(DecodingError::Kind::dataCorrupted, QStringLiteral("Not a timestamp: ") + text);
}

QJsonValue Coder<Instant>::encode(Instant instant, const Encoder&)
{
    return Timestamp::format(instant);
}

QJsonObject convertKeysFromSnakeCase(const QJsonObject& object)
{
    QJsonObject out;
    // Converts the keys of this object only; nested objects keep theirs. When two keys convert to
    // the same name, the one visited later replaces the earlier value.
    for (auto it = object.begin(); it != object.end(); ++it)
        out.insert(snakeToCamel(it.key()), it.value());
    return out;
}

QJsonValue parse(const QByteArray& json)
{
    qsizetype start = 0;
    while (start < json.size() && QByteArrayView(" \t\r\n").contains(json[start]))
        ++start;
    const bool container = start < json.size() && (json[start] == '{' || json[start] == '[');
    QJsonParseError error {};
    // The document reader takes objects and arrays only: a bare scalar is read
    // as the one element of an array.
    const QJsonDocument document = container ? QJsonDocument::fromJson(json, &error)
                                             : QJsonDocument::fromJson('[' + json + ']', &error);
    if (error.error != QJsonParseError::NoError || document.isNull())
        throw DecodingError(DecodingError::Kind::dataCorrupted, {},
                            QStringLiteral("The given data was not valid JSON (%1).").arg(error.errorString()));
    if (!container) {
        const QJsonArray array = document.array();
        // Wrapping lets through texts that are not one value: empty input becomes "[]" and "1,2"
        // becomes "[1,2]". Requiring exactly one element rejects both.
        if (array.size() != 1)
            throw DecodingError(DecodingError::Kind::dataCorrupted, {}, QStringLiteral("The given data was not valid JSON."));
        return array.first();
    }
    return document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
}

QByteArray serialize(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Object: return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    case QJsonValue::Array: return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    default: {
        // A scalar is written as a one-element array and the brackets are cut off: true becomes
        // "[true]", then "true". This relies on the compact format, which puts no white space
        // inside the brackets.
        QByteArray wrapped = QJsonDocument(QJsonArray {value}).toJson(QJsonDocument::Compact);
        return wrapped.mid(1, wrapped.size() - 2);
    }
    }
}

} // namespace JSONCodec

const JSONEncoder& sharedJSONEncoder()
{
    // A function-local static is initialised once even when threads race for the first call, and
    // the returned reference stays valid until the program's statics are destroyed.
    static const JSONEncoder encoder;
    return encoder;
}

const JSONDecoder& sharedJSONDecoder()
{
    static const JSONDecoder decoder;
    return decoder;
}

const JSONDecoder& snakeCaseJSONDecoder()
{
    // A separate instance, so that choosing the snake-case key style leaves the shared decoder
    // unaffected.
    static const JSONDecoder decoder(JSONCodec::KeyStyle::snakeCase);
    return decoder;
}
