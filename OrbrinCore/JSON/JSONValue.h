#pragma once

#include <QHashFunctions>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>

#include <concepts>
#include <cstddef>
#include <optional>
#include <variant>

namespace JSONCodec {
class Decoder;
}

// Any JSON value whose shape no record fixes. Compares and hashes by content:
// object member order never matters, 0 equals -0, a NaN equals nothing, and
// texts compare as canonically equivalent Unicode.
class JSONValue {
public:
    enum class Kind { string = 0, number = 1, boolean = 2, object = 3, array = 4, null = 5 };
    using Object = QMap<QString, JSONValue>;
    using Array = QList<JSONValue>;

    JSONValue() : m_value(std::monostate {}) { }
    JSONValue(std::nullptr_t) : m_value(std::monostate {}) { }
    JSONValue(const QString& text) : m_value(text) { }
    JSONValue(const char* text) : m_value(QString::fromUtf8(text)) { }
    JSONValue(bool b) : m_value(b) { }
    JSONValue(double x) : m_value(x) { }
    template <std::integral T>
        requires(!std::same_as<T, bool>)
    JSONValue(T n) : m_value(static_cast<double>(n)) { }
    JSONValue(Object object) : m_value(std::move(object)) { }
    JSONValue(Array array) : m_value(std::move(array)) { }

    static JSONValue null() { return {}; }

    Kind kind() const { return static_cast<Kind>(m_value.index()); }
    bool isNull() const { return std::holds_alternative<std::monostate>(m_value); }

    // The member under the key of an object; none for a missing key and for
    // every other kind.
    std::optional<JSONValue> operator[](const QString& key) const;
    std::optional<Array> arrayValue() const;
    std::optional<QString> stringValue() const;
    std::optional<double> numberValue() const;
    std::optional<bool> boolValue() const;
    std::optional<Object> objectValue() const;

    static JSONValue fromQJsonValue(const QJsonValue& value);
    // Fails with an EncodingError for a number that is not finite.
    QJsonValue toQJsonValue() const;

    static JSONValue fromJSON(const QJsonValue& value, JSONCodec::Decoder& decoder);
    QJsonValue toJSON() const { return toQJsonValue(); }

    friend bool operator==(const JSONValue& a, const JSONValue& b);
    friend size_t qHash(const JSONValue& value, size_t seed);

private:
    // Alternative order is the kind number.
    std::variant<QString, double, bool, Object, Array, std::monostate> m_value;
};

size_t qHash(const JSONValue& value, size_t seed = 0);

template <>
struct std::hash<JSONValue> {
    size_t operator()(const JSONValue& v) const noexcept { return qHash(v); }
};
