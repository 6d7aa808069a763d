#pragma once

#include "OrbrinCore/JSON/EnumText.h"

#include <array>

// Who sees an item: the space's members and its guests, the members only,
// or only the person who set it.
enum class SpacesVisibility { client, team, private_ };

constexpr auto enumTexts(SpacesVisibility)
{
    using V = SpacesVisibility;
    return std::to_array<EnumEntry<V>>({{V::client, "client"}, {V::team, "team"}, {V::private_, "private"}});
}
