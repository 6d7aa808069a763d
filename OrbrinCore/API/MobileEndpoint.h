#pragma once

#include "OrbrinCore/JSON/JSONCodec.h"

#include <QString>

#include <concepts>

// One endpoint of the own API: a type without values that nests its request
// and answer records and fixes its path (below "api/mobile/v1") and whether a
// call answered with 429 may be repeated.
template <class E>
concept MobileEndpoint = requires {
    typename E::Request;
    typename E::Response;
    { E::path } -> std::convertible_to<const char*>;
    { E::retryable } -> std::convertible_to<bool>;
};

namespace MobileV1 {

// Paths that may be repeated after a 429 when a call by path leaves the
// retry choice unset. Exact text membership.
bool isReadPath(const QString& path);

} // namespace MobileV1
