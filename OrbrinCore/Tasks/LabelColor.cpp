/*
 * Picks a fixed palette colour for a name by hashing its normalised text.
 */
#include "OrbrinCore/Tasks/LabelColor.h"

#include "OrbrinCore/Base/Text.h"

#include <array>

namespace LabelColors {

LabelColor forName(const QString& name)
{
    // The order decides each name's colour, so reordering or adding entries recolours existing
    // names.
    static constexpr std::array palette {LabelColor::red,  LabelColor::orange, LabelColor::yellow, LabelColor::green,
                                         LabelColor::teal, LabelColor::blue,   LabelColor::violet, LabelColor::pink};
    quint32 hash = 0;
    // Unsigned arithmetic wraps on overflow. "A" becomes "a", 97, and 97 % 8 = 1 gives orange; an
    // empty name gives red.
    for (const char32_t scalar : Text::trimmed(name).toLower().toUcs4())
        hash = hash * 31u + static_cast<quint32>(scalar);
    return palette[hash % palette.size()];
}

} // namespace LabelColors
