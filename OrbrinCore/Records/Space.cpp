/*
 * Turns JSON into a space kind, reporting a non-string through `typeMismatch`; the texts must
 * match in case too, so "Internal" becomes client.
 */
#include "OrbrinCore/Records/Space.h"

#include "OrbrinCore/JSON/JSONCodec.h"

namespace JSONCodec {

SpaceKind Coder<SpaceKind>::decode(const QJsonValue& v, Decoder& d)
{
    if (!v.isString())
        d.typeMismatch("a string", v);
    const QString text = v.toString();
    if (text == QLatin1String("internal"))
        return SpaceKind::internal;
    if (text == QLatin1String("personal"))
        return SpaceKind::personal;
    return SpaceKind::client;
}

} // namespace JSONCodec
