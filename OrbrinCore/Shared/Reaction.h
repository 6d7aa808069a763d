/*
 * Pairs each message reaction with its text, which differs from the enumerator's name only for
 * thumbsUp, written "thumbs_up".
 */
#pragma once

#include "OrbrinCore/JSON/EnumText.h"

// The reactions a message can get.
enum class Reaction { heart, thumbsUp, laugh, check };

constexpr auto enumTexts(Reaction)
{
    return std::to_array<EnumEntry<Reaction>>({
        {Reaction::heart, "heart"},
        {Reaction::thumbsUp, "thumbs_up"},
        {Reaction::laugh, "laugh"},
        {Reaction::check, "check"},
    });
}
