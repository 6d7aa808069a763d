#pragma once

#include "OrbrinCore/JSON/EnumText.h"

// The grammatical gender of a person, for wording.
enum class PersonGender { female, male, other };

constexpr auto enumTexts(PersonGender)
{
    return std::to_array<EnumEntry<PersonGender>>({
        {PersonGender::female, "female"},
        {PersonGender::male, "male"},
        {PersonGender::other, "other"},
    });
}
