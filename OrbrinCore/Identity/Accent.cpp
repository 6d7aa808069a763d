/*
 * Turns stored accent texts into accents, falling back to blue, and builds the list a picker
 * shows. The offered order is one shared constant list, which choices() copies before adding to
 * it.
 */
#include "OrbrinCore/Identity/Accent.h"

namespace Accents {

Accent fromStored(const std::optional<QString>& raw)
{
    if (!raw)
        return Accent::blue;
    return EnumText::from<Accent>(*raw).value_or(Accent::blue);
}

const QList<Accent>& pickerOrder()
{
    static const QList<Accent> order = {Accent::blue,   Accent::indigo, Accent::violet, Accent::magenta, Accent::red,
                                        Accent::orange, Accent::green,  Accent::teal,   Accent::graphite};
    return order;
}

QList<Accent> choices(Accent current)
{
    QList<Accent> out = pickerOrder();
    // A current yellow becomes a tenth entry, so the picker can still show it as selected.
    if (!out.contains(current))
        out.push_back(current);
    return out;
}

} // namespace Accents
