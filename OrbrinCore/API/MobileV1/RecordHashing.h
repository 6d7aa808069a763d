#pragma once

// Every record of the own API's models hashes over its fields in declaration
// order; this one template reaches all of them through argument-dependent
// lookup, since they are nested in namespace MobileV1. The seed has no
// default: Qt's own qHash(const T&, size_t) forwards to any one-argument
// qHash, and the two would be ambiguous inside QHash and QSet.

#include "OrbrinCore/JSON/RecordHash.h"

#include <cstddef>

namespace MobileV1 {

template <JSONCodec::Record R>
size_t qHash(const R& r, size_t seed)
{
    return JSONCodec::hashRecord(r, seed);
}

} // namespace MobileV1
