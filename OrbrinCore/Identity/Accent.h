#pragma once

#include "OrbrinCore/JSON/EnumText.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>

// The accent colour of the interface, stored by its case name.
enum class Accent { blue, indigo, magenta, red, orange, yellow, green, graphite, violet, teal };

constexpr auto enumTexts(Accent)
{
    return std::to_array<EnumEntry<Accent>>({{Accent::blue, "blue"},
                                             {Accent::indigo, "indigo"},
                                             {Accent::magenta, "magenta"},
                                             {Accent::red, "red"},
                                             {Accent::orange, "orange"},
                                             {Accent::yellow, "yellow"},
                                             {Accent::green, "green"},
                                             {Accent::graphite, "graphite"},
                                             {Accent::violet, "violet"},
                                             {Accent::teal, "teal"}});
}

namespace Accents {

// `blue` for an absent or unknown text.
Accent fromStored(const std::optional<QString>& raw);
// The nine accents offered for choice (yellow is not).
const QList<Accent>& pickerOrder();
// The offered accents, followed by the current one when it is not offered.
QList<Accent> choices(Accent current);

} // namespace Accents
