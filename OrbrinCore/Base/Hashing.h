#pragma once

// Field-wise hashing of value records: `Hashing::values(seed, a, b, c)` feeds
// the fields in order. An optional feeds a presence marker and then its value,
// an enumeration with raw texts its raw text, a list its length and then its
// elements, a set its elements in any order, an ordered map its size and then
// its keys and values in order.

#include "OrbrinCore/Base/Instant.h"
#include "OrbrinCore/JSON/EnumText.h"

#include <QHash>
#include <QHashFunctions>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

#include <optional>
#include <type_traits>
#include <variant>

inline size_t qHash(const Instant& instant, size_t seed = 0)
{
    return qHash(instant.secondsSince1970, seed);
}

namespace Hashing {

inline size_t combine(size_t seed, size_t h)
{
    return seed ^ (h + 0x9e3779b9 + (seed << 6) + (seed >> 2));
}

template <class T>
size_t one(size_t seed, const T& value);
template <class T>
size_t one(size_t seed, const std::optional<T>& value);
template <class T>
size_t one(size_t seed, const QList<T>& list);
template <class T>
size_t one(size_t seed, const QSet<T>& set);
template <class K, class V>
size_t one(size_t seed, const QMap<K, V>& map);

template <class... T>
size_t values(size_t seed, const T&... fields)
{
    ((seed = one(seed, fields)), ...);
    return seed;
}

template <class T>
size_t one(size_t seed, const T& value)
{
    if constexpr (HasEnumTexts<T>) {
        return combine(seed, qHash(EnumText::raw(value)));
    } else if constexpr (std::is_enum_v<T>) {
        return combine(seed, qHash(static_cast<std::underlying_type_t<T>>(value)));
    } else {
        using ::qHash;
        return combine(seed, qHash(value, 0));
    }
}

template <class T>
size_t one(size_t seed, const std::optional<T>& value)
{
    seed = combine(seed, value ? 1 : 0);
    return value ? one(seed, *value) : seed;
}

template <class T>
size_t one(size_t seed, const QList<T>& list)
{
    seed = combine(seed, static_cast<size_t>(list.size()));
    for (const auto& element : list)
        seed = one(seed, element);
    return seed;
}

template <class T>
size_t one(size_t seed, const QSet<T>& set)
{
    size_t sum = 0;
    for (const auto& element : set)
        sum += one(0, element);
    return combine(seed, combine(static_cast<size_t>(set.size()), sum));
}

template <class K, class V>
size_t one(size_t seed, const QMap<K, V>& map)
{
    seed = combine(seed, static_cast<size_t>(map.size()));
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        seed = one(one(seed, it.key()), it.value());
    return seed;
}

} // namespace Hashing
