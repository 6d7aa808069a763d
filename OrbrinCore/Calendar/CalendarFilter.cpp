/*
 * Defines the unfiltered state that `isActive` compares against, and carries the filter to and
 * from JSON through a list-based struct.
 */
#include "OrbrinCore/Calendar/CalendarFilter.h"

#include "OrbrinCore/JSON/JSONCodec.h"

#include <algorithm>

namespace {

struct Wire {
    QList<CalendarItem::Kind> layers;
    bool mineOnly = false;
    template <class F>
    static void fields(F& f)
    {
        f("layers", &Wire::layers);
        f("mineOnly", &Wire::mineOnly);
    }
};

} // namespace

CalendarFilter CalendarFilter::all()
{
    return {{CalendarItem::Kind::event, CalendarItem::Kind::block, CalendarItem::Kind::due}, false};
}

bool CalendarFilter::isActive() const
{
    // Sets compare without regard to order. An empty layer set also counts as active, since it
    // admits nothing.
    return layers != all().layers || mineOnly;
}

CalendarFilter CalendarFilter::fromJSON(const QJsonValue& value, JSONCodec::Decoder& decoder)
{
    const Wire wire = JSONCodec::Coder<Wire>::decode(value, decoder);
    return {QSet<CalendarItem::Kind>(wire.layers.begin(), wire.layers.end()), wire.mineOnly};
}

QJsonValue CalendarFilter::toJSON() const
{
    Wire wire;
    // Walking the enum's values instead of the set gives equal filters the same list order,
    // because QSet iterates in arbitrary order.
    for (const auto kind : EnumText::allValues<CalendarItem::Kind>())
        if (layers.contains(kind))
            wire.layers.push_back(kind);
    wire.mineOnly = mineOnly;
    return JSONCodec::Coder<Wire>::encode(wire, JSONCodec::Encoder());
}
