#pragma once

#include "OrbrinCore/JSON/EnumText.h"

#include <array>

// The kind of a space. Any text but "internal" and "personal" reads as a
// client space.
enum class SpaceKind { client, internal, personal };

constexpr auto enumTexts(SpaceKind)
{
    return std::to_array<EnumEntry<SpaceKind>>(
        {{SpaceKind::client, "client"}, {SpaceKind::internal, "internal"}, {SpaceKind::personal, "personal"}});
}
constexpr SpaceKind enumFallback(SpaceKind) { return SpaceKind::client; }
