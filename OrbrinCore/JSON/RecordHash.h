#pragma once

// Hashing derived from a record's field list, in declaration order: an
// optional feeds a presence marker before its value, lists their size then
// their elements, -0 hashes as 0. A namespace whose records hash this way
// declares (no default seed: with one, Qt's own two-argument qHash becomes
// ambiguous and the records cannot be QHash or QSet keys)
//   template <JSONCodec::Record R> size_t qHash(const R& r, size_t seed)
//   { return JSONCodec::hashRecord(r, seed); }
// and a single record declares its hash next to it with ORBRIN_RECORD_HASH.
// Records that list no fields hash with Hashing::values (Base/Hashing.h).

#include "OrbrinCore/JSON/JSONCodec.h"

#include <QHashFunctions>

#include <bit>
#include <cstdint>

namespace JSONCodec {

template <class T>
size_t hashValue(const T& value, size_t seed);

template <Record R>
size_t hashRecord(const R& record, size_t seed = 0);

namespace Internal {

template <class R>
struct FieldHasher {
    const R& record;
    size_t hash;
    template <class M>
    void operator()(const char*, M R::*member, FieldFlags = required)
    {
        hash = hashValue(record.*member, hash);
    }
};

template <class T>
struct IsSequence : std::false_type { };
template <class T>
struct IsSequence<QList<T>> : std::true_type { };
template <class T>
struct IsSequence<std::vector<T>> : std::true_type { };

template <class T>
struct IsMap : std::false_type { };
template <class K, class V>
struct IsMap<QMap<K, V>> : std::true_type { };
template <class K, class V>
struct IsMap<std::map<K, V>> : std::true_type { };

} // namespace Internal

template <class T>
size_t hashValue(const T& value, size_t seed)
{
    if constexpr (Internal::IsOptional<T>::value) {
        return value ? hashValue(*value, qHashMulti(seed, 1)) : qHashMulti(seed, 0);
    } else if constexpr (Internal::IsSequence<T>::value) {
        size_t h = qHashMulti(seed, value.size());
        for (const auto& element : value)
            h = hashValue(element, h);
        return h;
    } else if constexpr (Internal::IsMap<T>::value) {
        // Ordered maps: keys in order, then values.
        size_t h = qHashMulti(seed, value.size());
        for (auto it = value.begin(); it != value.end(); ++it) {
            if constexpr (requires { it->first; })
                h = hashValue(it->second, qHashMulti(h, it->first));
            else
                h = hashValue(it.value(), qHashMulti(h, it.key()));
        }
        return h;
    } else if constexpr (std::is_enum_v<T>) {
        return qHashMulti(seed, static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_floating_point_v<T>) {
        const double x = static_cast<double>(value);
        return qHashMulti(seed, x == 0 ? std::uint64_t(0) : std::bit_cast<std::uint64_t>(x));
    } else if constexpr (Record<T>) {
        return hashRecord(value, seed);
    } else {
        return qHashMulti(seed, value);
    }
}

template <Record R>
size_t hashRecord(const R& record, size_t seed)
{
    Internal::FieldHasher<R> hasher {record, seed};
    R::fields(hasher);
    return hasher.hash;
}

} // namespace JSONCodec

// Declares the hash of one record, over its field list, next to the record.
#define ORBRIN_RECORD_HASH(Type) \
    inline size_t qHash(const Type& record, size_t seed = 0) { return JSONCodec::hashRecord(record, seed); }
