#pragma once

// The record codec. A record lists its fields once and both directions are
// derived from that list:
//
//   struct Deal {
//       QString id;
//       std::optional<double> value;
//       DealStage stage;
//       template <class F> static void fields(F& f) {
//           f("id", &Deal::id);
//           f("value", &Deal::value);
//           f("stage", &Deal::stage);
//       }
//   };
//
// Field kinds follow from the member type and flags:
// - a plain member is required: an absent key or a null fails;
// - std::optional<T>: absent and null both read as no value; no value is left
//   out when writing (`explicitNull` writes null instead);
// - `orDefault`: an absent or null key keeps the member's initial value;
// - `lenient`: a value that fails to read becomes no value (or, with
//   `orDefault`, the initial value) instead of failing the record.
//
// Keys are the declared names. With KeyStyle::snakeCase the object's keys are
// converted from snake_case to camelCase before lookup ("created_at" fills
// `createdAt`), and written keys are converted to snake_case.
//
// A type outside these kinds codes itself with
//   static T fromJSON(const QJsonValue&, JSONCodec::Decoder&);
//   QJsonValue toJSON() const;
// or with a specialisation of JSONCodec::Coder<T>.

#include "OrbrinCore/Base/Instant.h"
#include "OrbrinCore/Base/OrbrinException.h"
#include "OrbrinCore/JSON/EnumText.h"

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QLatin1StringView>
#include <QList>
#include <QMap>
#include <QString>

#include <cmath>
#include <concepts>
#include <limits>
#include <map>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace JSONCodec {

enum class KeyStyle { declared, snakeCase };

enum FieldFlags : unsigned {
    required = 0,
    lenient = 1u << 0,
    orDefault = 1u << 1,
    explicitNull = 1u << 2,
};

constexpr FieldFlags operator|(FieldFlags a, FieldFlags b)
{
    return static_cast<FieldFlags>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}

class DecodingError : public OrbrinException {
public:
    enum class Kind { keyNotFound, valueNotFound, typeMismatch, dataCorrupted };

    DecodingError(Kind kind, QString path, QString description);

    Kind kind() const noexcept { return m_kind; }
    // Where the fault is, as "tasks[3].dueDate"; empty for the top level.
    const QString& path() const noexcept { return m_path; }
    const QString& description() const noexcept { return m_description; }

private:
    Kind m_kind;
    QString m_path;
    QString m_description;
};

class EncodingError : public OrbrinException {
public:
    using OrbrinException::OrbrinException;
};

// The decoding context: key style and the path to the value being read.
class Decoder {
public:
    explicit Decoder(KeyStyle style = KeyStyle::declared) : m_style(style) { m_path.reserve(8); }

    KeyStyle keyStyle() const noexcept { return m_style; }

    void pushKey(const char* key) { m_path.push_back({key, {}, -1}); }
    void pushKey(const QString& key) { m_path.push_back({nullptr, key, -1}); }
    void pushIndex(qsizetype index) { m_path.push_back({nullptr, {}, index}); }
    void pop() { m_path.pop_back(); }
    // The path depth, to restore after a failure that was caught.
    std::size_t depth() const noexcept { return m_path.size(); }
    void restoreDepth(std::size_t depth) { m_path.resize(depth, Element {nullptr, {}, -1}); }

    QString pathText() const;

    [[noreturn]] void fail(DecodingError::Kind kind, const QString& description) const;
    [[noreturn]] void typeMismatch(const char* expected, const QJsonValue& found) const;

private:
    struct Element {
        const char* literal;
        QString key;
        qsizetype index;
    };
    KeyStyle m_style;
    std::vector<Element> m_path;
};

class Encoder {
public:
    explicit Encoder(KeyStyle style = KeyStyle::declared) : m_style(style) { }
    KeyStyle keyStyle() const noexcept { return m_style; }

private:
    KeyStyle m_style;
};

// Key conversions of the snake_case style.
QString snakeToCamel(const QString& key);
QString camelToSnake(const QString& key);
QJsonObject convertKeysFromSnakeCase(const QJsonObject& object);

// The JSON kind of a value as an error message names it.
const char* kindName(const QJsonValue& value);

// Parses JSON text of any top-level kind; malformed text fails with a
// dataCorrupted error.
QJsonValue parse(const QByteArray& json);
QByteArray serialize(const QJsonValue& value);

template <class T, class = void>
struct Coder;

template <class T>
concept SelfCoding = requires(const QJsonValue& v, Decoder& d, const T& t) {
    { T::fromJSON(v, d) } -> std::same_as<T>;
    { t.toJSON() } -> std::same_as<QJsonValue>;
};

namespace Internal {

struct ProbeVisitor {
    template <class M, class R>
    void operator()(const char*, M R::*, FieldFlags = required) { }
};

template <class T>
struct IsOptional : std::false_type { };
template <class T>
struct IsOptional<std::optional<T>> : std::true_type { };

} // namespace Internal

template <class T>
concept Record = requires(Internal::ProbeVisitor& v) { T::fields(v); };

template <class T>
T decodeValue(const QJsonValue& value, Decoder& decoder)
{
    return Coder<T>::decode(value, decoder);
}

template <class T>
QJsonValue encodeValue(const T& value, const Encoder& encoder)
{
    return Coder<T>::encode(value, encoder);
}

// ---- scalars

template <>
struct Coder<QString> {
    static QString decode(const QJsonValue& v, Decoder& d)
    {
        if (!v.isString())
            d.typeMismatch("a string", v);
        return v.toString();
    }
    static QJsonValue encode(const QString& s, const Encoder&) { return s; }
};

template <>
struct Coder<bool> {
    static bool decode(const QJsonValue& v, Decoder& d)
    {
        if (!v.isBool())
            d.typeMismatch("a Boolean", v);
        return v.toBool();
    }
    static QJsonValue encode(bool b, const Encoder&) { return b; }
};

template <std::floating_point T>
struct Coder<T> {
    static T decode(const QJsonValue& v, Decoder& d)
    {
        if (!v.isDouble())
            d.typeMismatch("a number", v);
        return static_cast<T>(v.toDouble());
    }
    static QJsonValue encode(T x, const Encoder&)
    {
        if (!std::isfinite(x))
            throw EncodingError(QStringLiteral("Unable to encode a non-finite number in JSON."));
        return static_cast<double>(x);
    }
};

template <std::integral T>
    requires(!std::same_as<T, bool>)
struct Coder<T> {
    static T decode(const QJsonValue& v, Decoder& d)
    {
        if (!v.isDouble())
            d.typeMismatch("a number", v);
        // toInteger gives the sentinel for a non-integral or too large value;
        // a second default tells that apart from the sentinel itself.
        constexpr qint64 sentinel = std::numeric_limits<qint64>::min();
        const qint64 n = v.toInteger(sentinel);
        if ((n != sentinel || v.toInteger(0) == sentinel) && std::in_range<T>(n))
            return static_cast<T>(n);
        d.fail(DecodingError::Kind::dataCorrupted,
               QStringLiteral("Number %1 does not fit the integer type.").arg(v.toDouble()));
    }
    static QJsonValue encode(T n, const Encoder&) { return static_cast<qint64>(n); }
};

template <>
struct Coder<QJsonValue> {
    static QJsonValue decode(const QJsonValue& v, Decoder&) { return v; }
    static QJsonValue encode(const QJsonValue& v, const Encoder&) { return v; }
};

// Instants travel as timestamp texts ("2024-05-06T07:08:09.123Z"); any form
// that Timestamp::parse reads is accepted.
template <>
struct Coder<Instant> {
    static Instant decode(const QJsonValue& v, Decoder& d);
    static QJsonValue encode(Instant instant, const Encoder&);
};

template <class E>
    requires HasEnumTexts<E>
struct Coder<E> {
    static E decode(const QJsonValue& v, Decoder& d)
    {
        if (!v.isString())
            d.typeMismatch("a string", v);
        const QString text = v.toString();
        if (auto value = EnumText::from<E>(text))
            return *value;
        d.fail(DecodingError::Kind::dataCorrupted, QStringLiteral("Unknown value \"%1\".").arg(text));
    }
    static QJsonValue encode(E e, const Encoder&) { return EnumText::raw(e); }
};

template <SelfCoding T>
struct Coder<T> {
    static T decode(const QJsonValue& v, Decoder& d) { return T::fromJSON(v, d); }
    static QJsonValue encode(const T& t, const Encoder&) { return t.toJSON(); }
};

// ---- containers

// A value inside a list or map: null reads as no value and is written as null.
template <class T>
struct Coder<std::optional<T>> {
    static std::optional<T> decode(const QJsonValue& v, Decoder& d)
    {
        if (v.isNull() || v.isUndefined())
            return std::nullopt;
        return Coder<T>::decode(v, d);
    }
    static QJsonValue encode(const std::optional<T>& t, const Encoder& e)
    {
        return t ? Coder<T>::encode(*t, e) : QJsonValue(QJsonValue::Null);
    }
};

namespace Internal {

template <class List>
List decodeList(const QJsonValue& v, Decoder& d)
{
    using T = typename List::value_type;
    if (!v.isArray())
        d.typeMismatch("an array", v);
    const QJsonArray array = v.toArray();
    List out;
    out.reserve(static_cast<decltype(out.size())>(array.size()));
    qsizetype index = 0;
    for (const QJsonValue& element : array) {
        d.pushIndex(index++);
        out.push_back(Coder<T>::decode(element, d));
        d.pop();
    }
    return out;
}

template <class List>
QJsonValue encodeList(const List& list, const Encoder& e)
{
    QJsonArray array;
    for (const auto& element : list)
        array.append(Coder<typename List::value_type>::encode(element, e));
    return array;
}

template <class Map, class Insert>
Map decodeMap(const QJsonValue& v, Decoder& d, Insert insert)
{
    if (!v.isObject())
        d.typeMismatch("an object", v);
    const QJsonObject object = v.toObject();
    Map out;
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QString key = it.key();
        d.pushKey(key);
        insert(out, key, Coder<typename Map::mapped_type>::decode(it.value(), d));
        d.pop();
    }
    return out;
}

template <class Map>
QJsonValue encodeMap(const Map& map, const Encoder& e)
{
    QJsonObject object;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        if constexpr (requires { it->first; })
            object.insert(it->first, Coder<typename Map::mapped_type>::encode(it->second, e));
        else
            object.insert(it.key(), Coder<typename Map::mapped_type>::encode(it.value(), e));
    }
    return object;
}

} // namespace Internal

template <class T>
struct Coder<QList<T>> {
    static QList<T> decode(const QJsonValue& v, Decoder& d) { return Internal::decodeList<QList<T>>(v, d); }
    static QJsonValue encode(const QList<T>& l, const Encoder& e) { return Internal::encodeList(l, e); }
};

template <class T>
struct Coder<std::vector<T>> {
    static std::vector<T> decode(const QJsonValue& v, Decoder& d) { return Internal::decodeList<std::vector<T>>(v, d); }
    static QJsonValue encode(const std::vector<T>& l, const Encoder& e) { return Internal::encodeList(l, e); }
};

template <class T>
struct Coder<QMap<QString, T>> {
    static QMap<QString, T> decode(const QJsonValue& v, Decoder& d)
    {
        return Internal::decodeMap<QMap<QString, T>>(v, d, [](auto& m, const QString& k, T&& t) { m.insert(k, std::move(t)); });
    }
    static QJsonValue encode(const QMap<QString, T>& m, const Encoder& e) { return Internal::encodeMap(m, e); }
};

template <class T>
struct Coder<QHash<QString, T>> {
    static QHash<QString, T> decode(const QJsonValue& v, Decoder& d)
    {
        return Internal::decodeMap<QHash<QString, T>>(v, d, [](auto& m, const QString& k, T&& t) { m.insert(k, std::move(t)); });
    }
    static QJsonValue encode(const QHash<QString, T>& m, const Encoder& e) { return Internal::encodeMap(m, e); }
};

template <class T>
struct Coder<std::map<QString, T>> {
    static std::map<QString, T> decode(const QJsonValue& v, Decoder& d)
    {
        return Internal::decodeMap<std::map<QString, T>>(v, d, [](auto& m, const QString& k, T&& t) { m.insert_or_assign(k, std::move(t)); });
    }
    static QJsonValue encode(const std::map<QString, T>& m, const Encoder& e) { return Internal::encodeMap(m, e); }
};

// A value that reads as no value instead of failing, so that a list survives
// entries it cannot read. It is never written.
template <class T>
struct Lenient {
    std::optional<T> value;
};

template <class T>
struct Coder<Lenient<T>> {
    static Lenient<T> decode(const QJsonValue& v, Decoder& d)
    {
        const std::size_t depth = d.depth();
        try {
            return {Coder<T>::decode(v, d)};
        } catch (const DecodingError&) {
            d.restoreDepth(depth);
            return {};
        }
    }
};

// The present values of a list of lenient values, in order.
template <class T>
QList<T> presentValues(const QList<Lenient<T>>& list)
{
    QList<T> out;
    for (const auto& entry : list)
        if (entry.value)
            out.push_back(*entry.value);
    return out;
}

// ---- records

namespace Internal {

template <class R>
class FieldReader {
public:
    FieldReader(const QJsonObject& object, R& out, Decoder& decoder) : m_object(object), m_out(out), m_decoder(decoder) { }

    template <class M>
    void operator()(const char* key, M R::*member, FieldFlags flags = required)
    {
        const QJsonValue v = m_object.value(QLatin1StringView(key));
        m_decoder.pushKey(key);
        read(v, m_out.*member, flags);
        m_decoder.pop();
    }

private:
    template <class M>
    void read(const QJsonValue& v, M& target, FieldFlags flags)
    {
        if constexpr (IsOptional<M>::value) {
            using T = typename M::value_type;
            if (v.isUndefined() || v.isNull()) {
                if (!(flags & orDefault))
                    target = std::nullopt;
            } else if (flags & lenient) {
                const std::size_t depth = m_decoder.depth();
                try {
                    target = Coder<T>::decode(v, m_decoder);
                } catch (const DecodingError&) {
                    m_decoder.restoreDepth(depth);
                    if (!(flags & orDefault))
                        target = std::nullopt;
                }
            } else {
                target = Coder<T>::decode(v, m_decoder);
            }
        } else {
            if ((flags & orDefault) && (v.isUndefined() || v.isNull()))
                return;
            if (v.isUndefined())
                m_decoder.fail(DecodingError::Kind::keyNotFound, QStringLiteral("No value for the key."));
            if (flags & lenient) {
                static_assert(std::is_default_constructible_v<M>);
                const std::size_t depth = m_decoder.depth();
                try {
                    target = Coder<M>::decode(v, m_decoder);
                } catch (const DecodingError&) {
                    // The member keeps its initial value.
                    m_decoder.restoreDepth(depth);
                }
            } else {
                target = Coder<M>::decode(v, m_decoder);
            }
        }
    }

    const QJsonObject& m_object;
    R& m_out;
    Decoder& m_decoder;
};

template <class R>
class FieldWriter {
public:
    FieldWriter(const R& in, const Encoder& encoder) : m_in(in), m_encoder(encoder) { }

    template <class M>
    void operator()(const char* key, M R::*member, FieldFlags flags = required)
    {
        const M& value = m_in.*member;
        const QString name = m_encoder.keyStyle() == KeyStyle::snakeCase ? camelToSnake(QString::fromLatin1(key))
                                                                          : QString::fromLatin1(key);
        if constexpr (IsOptional<M>::value) {
            if (!value) {
                if (flags & explicitNull)
                    m_object.insert(name, QJsonValue(QJsonValue::Null));
                return;
            }
            m_object.insert(name, Coder<typename M::value_type>::encode(*value, m_encoder));
        } else {
            m_object.insert(name, Coder<M>::encode(value, m_encoder));
        }
    }

    QJsonObject take() { return std::move(m_object); }

private:
    const R& m_in;
    const Encoder& m_encoder;
    QJsonObject m_object;
};

} // namespace Internal

template <Record R>
    requires(!SelfCoding<R>)
struct Coder<R> {
    static R decode(const QJsonValue& v, Decoder& d)
    {
        if (!v.isObject())
            d.typeMismatch("an object", v);
        R out {};
        if (d.keyStyle() == KeyStyle::snakeCase) {
            const QJsonObject object = convertKeysFromSnakeCase(v.toObject());
            Internal::FieldReader<R> reader(object, out, d);
            R::fields(reader);
        } else {
            const QJsonObject object = v.toObject();
            Internal::FieldReader<R> reader(object, out, d);
            R::fields(reader);
        }
        return out;
    }
    static QJsonValue encode(const R& r, const Encoder& e)
    {
        Internal::FieldWriter<R> writer(r, e);
        R::fields(writer);
        return writer.take();
    }
};

// ---- entry points

template <class T>
T fromJSON(const QJsonValue& value, KeyStyle style = KeyStyle::declared)
{
    Decoder decoder(style);
    return Coder<T>::decode(value, decoder);
}

template <class T>
T decode(const QByteArray& json, KeyStyle style = KeyStyle::declared)
{
    return fromJSON<T>(parse(json), style);
}

template <class T>
QJsonValue toJSON(const T& value, KeyStyle style = KeyStyle::declared)
{
    return Coder<T>::encode(value, Encoder(style));
}

template <class T>
QByteArray encode(const T& value, KeyStyle style = KeyStyle::declared)
{
    return serialize(toJSON(value, style));
}

} // namespace JSONCodec

// The three shared coder objects: own-API request bodies and answers use the
// declared keys; rows of the hosted backend's tables use snake_case keys.
class JSONEncoder {
public:
    explicit JSONEncoder(JSONCodec::KeyStyle style = JSONCodec::KeyStyle::declared) : m_style(style) { }
    template <class T>
    QByteArray encode(const T& value) const { return JSONCodec::encode(value, m_style); }

private:
    JSONCodec::KeyStyle m_style;
};

class JSONDecoder {
public:
    explicit JSONDecoder(JSONCodec::KeyStyle style = JSONCodec::KeyStyle::declared) : m_style(style) { }
    template <class T>
    T decode(const QByteArray& json) const { return JSONCodec::decode<T>(json, m_style); }
    JSONCodec::KeyStyle keyStyle() const { return m_style; }

private:
    JSONCodec::KeyStyle m_style;
};

const JSONEncoder& sharedJSONEncoder();
const JSONDecoder& sharedJSONDecoder();
const JSONDecoder& snakeCaseJSONDecoder();
