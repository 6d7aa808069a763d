#pragma once

// Every record of the own API's models hashes over its fields in declaration
// order; this one template reaches all of them through argument-dependent
// lookup, since they are nested in namespace MobileV1.

#include "OrbrinCore/JSON/RecordHash.h"

#include <cstddef>

namespace MobileV1 {

template <JSONCodec::Record R>
size_t qHash(const R& r, size_t seed = 0)
{
    return JSONCodec::hashRecord(r, seed);
}

} // namespace MobileV1
