/*
 * Moves JSON of any shape between Qt's value types and the JSONValue variant, and compares and
 * hashes the result. Both conversions recurse through arrays and objects; a record field of this
 * type enters through fromJSON, which rejects an absent value and hands the rest to
 * fromQJsonValue. The accessors copy out the held alternative when the kind matches and give no
 * value otherwise, without converting between kinds. Equality and qHash have to change together:
 * values that compare equal must hash alike, or QHash lookups miss.
 */
#include "OrbrinCore/JSON/JSONValue.h"

#include "OrbrinCore/JSON/JSONCodec.h"

#include <QJsonArray>
#include <QJsonObject>

#include <bit>
#include <cmath>
#include <cstdint>

std::optional<JSONValue> JSONValue::operator[](const QString& key) const
{
    if (const auto* object = std::get_if<Object>(&m_value)) {
        const auto it = object->constFind(key);
        // A member that is present but null comes back as a JSONValue of the null kind, so a
        // caller can tell it from a missing key.
        if (it != object->cend())
            return *it;
    }
    return std::nullopt;
}

std::optional<JSONValue::Array> JSONValue::arrayValue() const
{
    if (const auto* array = std::get_if<Array>(&m_value))
        return *array;
    return std::nullopt;
}

std::optional<QString> JSONValue::stringValue() const
{
    if (const auto* text = std::get_if<QString>(&m_value))
        return *text;
    return std::nullopt;
}

std::optional<double> JSONValue::numberValue() const
{
    if (const auto* x = std::get_if<double>(&m_value))
        return *x;
    return std::nullopt;
}

std::optional<bool> JSONValue::boolValue() const
{
    if (const auto* b = std::get_if<bool>(&m_value))
        return *b;
    return std::nullopt;
}

std::optional<JSONValue::Object> JSONValue::objectValue() const
{
    if (const auto* object = std::get_if<Object>(&m_value))
        return *object;
    return std::nullopt;
}

JSONValue JSONValue::fromQJsonValue(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Bool: return value.toBool();
    // Every number becomes a double, so integers beyond 2^53 can lose their last digits:
    // 9007199254740993 turns into 9007199254740992.
    case QJsonValue::Double: return value.toDouble();
    case QJsonValue::String: return value.toString();
    case QJsonValue::Array: {
        const QJsonArray array = value.toArray();
        Array out;
        out.reserve(array.size());
        for (const QJsonValue& element : array)
            out.push_back(fromQJsonValue(element));
        return out;
    }
    case QJsonValue::Object: {
        const QJsonObject object = value.toObject();
        Object out;
        for (auto it = object.begin(); it != object.end(); ++it)
            out.insert(it.key(), fromQJsonValue(it.value()));
        return out;
    }
    // Undefined ends up as null here, so a caller that must tell the two apart has to check
    // beforehand, as fromJSON does.
    case QJsonValue::Null:
    case QJsonValue::Undefined: break;
    }
    return {};
}

QJsonValue JSONValue::toQJsonValue() const
{
    struct Visitor {
        QJsonValue operator()(const QString& text) const { return text; }
        QJsonValue operator()(double x) const
        {
            // JSON has no form for NaN or infinity. The throw leaves the whole recursion, so one
            // such number deep in a nested array means no output at all.
            if (!std::isfinite(x))
                throw JSONCodec::EncodingError(QStringLiteral("Unable to encode a non-finite number in JSON."));
            return x;
        }
        QJsonValue operator()(bool b) const { return b; }
        QJsonValue operator()(const Object& object) const
        {
            QJsonObject out;
            for (auto it = object.cbegin(); it != object.cend(); ++it)
                out.insert(it.key(), it.value().toQJsonValue());
            return out;
        }
        QJsonValue operator()(const Array& array) const
        {
            QJsonArray out;
            for (const JSONValue& element : array)
                out.append(element.toQJsonValue());
            return out;
        }
        QJsonValue operator()(std::monostate) const { return QJsonValue(QJsonValue::Null); }
    };
    return std::visit(Visitor {}, m_value);
}

JSONValue JSONValue::fromJSON(const QJsonValue& value, JSONCodec::Decoder& decoder)
{
    if (value.isUndefined())
        decoder.fail(JSONCodec::DecodingError::Kind::valueNotFound, QStringLiteral("Expected a JSON value but found nothing."));
    return fromQJsonValue(value);
}

bool operator==(const JSONValue& a, const JSONValue& b)
{
    // std::get throws on the wrong alternative, so the kinds must match before the switch. It also
    // makes the number 1 and true unequal.
    if (a.m_value.index() != b.m_value.index())
        return false;
    switch (a.kind()) {
    case JSONValue::Kind::string: {
        const auto& x = std::get<QString>(a.m_value);
        const auto& y = std::get<QString>(b.m_value);
        // The direct comparison spares equal texts the cost of normalising. Otherwise U+00E9 and
        // an e followed by U+0301 still match, as both normalise to U+00E9.
        return x == y || x.normalized(QString::NormalizationForm_C) == y.normalized(QString::NormalizationForm_C);
    }
    case JSONValue::Kind::number: return std::get<double>(a.m_value) == std::get<double>(b.m_value);
    case JSONValue::Kind::boolean: return std::get<bool>(a.m_value) == std::get<bool>(b.m_value);
    case JSONValue::Kind::object: return std::get<JSONValue::Object>(a.m_value) == std::get<JSONValue::Object>(b.m_value);
    case JSONValue::Kind::array: return std::get<JSONValue::Array>(a.m_value) == std::get<JSONValue::Array>(b.m_value);
    case JSONValue::Kind::null: return true;
    }
    return false;
}

size_t qHash(const JSONValue& value, size_t seed)
{
    // Feeding the kind in keeps values such as an empty object and null from hashing the same
    // input.
    const auto kindNumber = static_cast<int>(value.kind());
    switch (value.kind()) {
    case JSONValue::Kind::string:
        // Hashes the normalised form because operator== accepts canonically equivalent texts.
        return qHashMulti(seed, kindNumber, std::get<QString>(value.m_value).normalized(QString::NormalizationForm_C));
    case JSONValue::Kind::number: {
        const double x = std::get<double>(value.m_value);
        // Both zeros hash alike, as they compare equal.
        const std::uint64_t bits = x == 0 ? 0 : std::bit_cast<std::uint64_t>(x);
        return qHashMulti(seed, kindNumber, bits);
    }
    case JSONValue::Kind::boolean: return qHashMulti(seed, kindNumber, std::get<bool>(value.m_value));
    case JSONValue::Kind::object: {
        // Each member hashes on its own; the results are combined so that
        // member order never matters.
        size_t members = 0;
        const auto& object = std::get<JSONValue::Object>(value.m_value);
        for (auto it = object.cbegin(); it != object.cend(); ++it)
            members ^= qHashMulti(seed, it.key(), it.value());
        return qHashMulti(seed, kindNumber, members);
    }
    case JSONValue::Kind::array: {
        const auto& array = std::get<JSONValue::Array>(value.m_value);
        size_t h = qHashMulti(seed, kindNumber, array.size());
        // Each element's hash seeds the next, so order counts: [1, 2] and [2, 1] feed different
        // chains, unlike the XOR used for object members.
        for (const JSONValue& element : array)
            h = qHashMulti(h, element);
        return h;
    }
    case JSONValue::Kind::null: break;
    }
    return qHashMulti(seed, kindNumber);
}
