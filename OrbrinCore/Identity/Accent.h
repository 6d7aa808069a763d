#pragma once

#include "OrbrinCore/JSON/EnumText.h"

// The interface accent colour a person chooses.
enum class Accent { blue, indigo, magenta, red, orange, yellow, green, graphite, violet, teal };

constexpr auto enumTexts(Accent)
{
    return std::to_array<EnumEntry<Accent>>({
        {Accent::blue, "blue"},
        {Accent::indigo, "indigo"},
        {Accent::magenta, "magenta"},
        {Accent::red, "red"},
        {Accent::orange, "orange"},
        {Accent::yellow, "yellow"},
        {Accent::green, "green"},
        {Accent::graphite, "graphite"},
        {Accent::violet, "violet"},
        {Accent::teal, "teal"},
    });
}
