#pragma once

#include "OrbrinCore/JSON/EnumText.h"

#include <array>

enum class LabelColor { red, orange, yellow, green, teal, blue, violet, pink, gray };

constexpr auto enumTexts(LabelColor)
{
    using C = LabelColor;
    return std::to_array<EnumEntry<C>>({{C::red, "red"}, {C::orange, "orange"}, {C::yellow, "yellow"}, {C::green, "green"},
                                        {C::teal, "teal"}, {C::blue, "blue"}, {C::violet, "violet"}, {C::pink, "pink"},
                                        {C::gray, "gray"}});
}
