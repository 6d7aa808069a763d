#pragma once

// Hashing of a record over every field of its codec list, in order:
//
//   inline size_t qHash(const Deal& d, size_t seed = 0) { return RecordHash::hash(d, seed); }
//
// Members hash with their own qHash (found by argument-dependent lookup);
// optionals and lists are handled here, so that an absent value and an empty
// list hash apart.

#include "OrbrinCore/JSON/JSONCodec.h"

#include <QHashFunctions>
#include <QList>
#include <QMap>

#include <cstddef>
#include <optional>

namespace RecordHash {

namespace Internal {

template <class T>
size_t hashOne(const T& value, size_t seed);
template <class T>
size_t hashOne(const std::optional<T>& value, size_t seed);
template <class T>
size_t hashOne(const QList<T>& list, size_t seed);
template <class T>
size_t hashOne(const QMap<QString, T>& map, size_t seed);

template <class T>
size_t hashOne(const std::optional<T>& value, size_t seed)
{
    return value ? hashOne(*value, qHashMulti(seed, 1)) : qHashMulti(seed, 0);
}

template <class T>
size_t hashOne(const QList<T>& list, size_t seed)
{
    seed = qHashMulti(seed, list.size());
    for (const T& element : list)
        seed = hashOne(element, seed);
    return seed;
}

template <class T>
size_t hashOne(const QMap<QString, T>& map, size_t seed)
{
    seed = qHashMulti(seed, map.size());
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        seed = hashOne(it.value(), qHashMulti(seed, it.key()));
    return seed;
}

template <class T>
size_t hashOne(const T& value, size_t seed)
{
    if constexpr (std::is_enum_v<T>)
        return qHashMulti(seed, static_cast<std::underlying_type_t<T>>(value));
    else
        return qHashMulti(seed, value);
}

template <class R>
struct Visitor {
    const R& record;
    size_t seed;
    template <class M>
    void operator()(const char*, M R::*member, JSONCodec::FieldFlags = JSONCodec::required)
    {
        seed = hashOne(record.*member, seed);
    }
};

} // namespace Internal

// The hash of the values in order, with the rules above; for records that
// list no fields.
template <class... T>
size_t combine(size_t seed, const T&... values)
{
    ((seed = Internal::hashOne(values, seed)), ...);
    return seed;
}

template <class R>
size_t hash(const R& record, size_t seed = 0)
{
    Internal::Visitor<R> visitor {record, seed};
    R::fields(visitor);
    return visitor.seed;
}

} // namespace RecordHash

// Declares the hash of a record next to it.
#define ORBRIN_RECORD_HASH(Type) \
    inline size_t qHash(const Type& record, size_t seed = 0) { return RecordHash::hash(record, seed); }
