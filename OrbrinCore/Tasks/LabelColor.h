#pragma once

#include "OrbrinCore/JSON/EnumText.h"

#include <QString>

// The colours of labels, tasks and calendar items.
enum class LabelColor { red, orange, yellow, green, teal, blue, violet, pink, gray };

constexpr auto enumTexts(LabelColor)
{
    return std::to_array<EnumEntry<LabelColor>>({
        {LabelColor::red, "red"},
        {LabelColor::orange, "orange"},
        {LabelColor::yellow, "yellow"},
        {LabelColor::green, "green"},
        {LabelColor::teal, "teal"},
        {LabelColor::blue, "blue"},
        {LabelColor::violet, "violet"},
        {LabelColor::pink, "pink"},
        {LabelColor::gray, "gray"},
    });
}

namespace LabelColors {

// A stable colour for a name that has none stored: a pick among the colours
// other than gray by a hash of the trimmed, lower-cased name.
LabelColor forName(const QString& name);

} // namespace LabelColors
