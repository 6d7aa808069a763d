/*
 * Orders a space's channels in place by three keys, each deciding only when the earlier ones tie.
 */
#include "OrbrinCore/Spaces/SpacesChannel.h"

#include "OrbrinCore/Base/Text.h"

#include <algorithm>

void SpacesChannel::sortForDisplay(QList<SpacesChannel>& channels)
{
    // Kinds other than "topic" rank 0 and lead; an unknown kind joins them.
    const auto rank = [](const SpacesChannel& c) { return c.kind == QLatin1String("topic") ? 1 : 0; };
    std::stable_sort(channels.begin(), channels.end(), [&](const SpacesChannel& a, const SpacesChannel& b) {
        if (rank(a) != rank(b))
            return rank(a) < rank(b);
        if (a.internal != b.internal)
            return !a.internal;
        return Text::localizedStandardCompare(a.name, b.name) < 0;
    });
}
