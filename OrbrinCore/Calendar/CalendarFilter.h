#pragma once

#include "OrbrinCore/Calendar/CalendarItem.h"

#include <QJsonValue>
#include <QSet>

namespace JSONCodec {
class Decoder;
}

// The calendar's layer filter; stored as JSON per signed-in user.
struct CalendarFilter {
    QSet<CalendarItem::Kind> layers;
    bool mineOnly = false;

    // Every layer, everyone's items.
    static CalendarFilter all();

    bool isActive() const;
    bool admits(const CalendarItem& item) const { return layers.contains(item.kind) && (!mineOnly || item.mine); }

    // {"layers": [kind texts], "mineOnly": bool}; both keys required.
    static CalendarFilter fromJSON(const QJsonValue& value, JSONCodec::Decoder& decoder);
    QJsonValue toJSON() const;

    bool operator==(const CalendarFilter&) const = default;
};

inline size_t qHash(const CalendarFilter& f, size_t seed = 0)
{
    return Hashing::values(seed, f.layers, f.mineOnly);
}
