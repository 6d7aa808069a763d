/*
 * Holds the avatar colour names and reduces any other name, or none, to "neutral". The match is
 * case-sensitive, so "Red" becomes "neutral" too.
 */
#include "OrbrinCore/Identity/IdentityColors.h"

namespace IdentityColors {

const QList<QString>& profile()
{
    static const QList<QString> names = {"red", "orange", "yellow", "green", "teal",
                                         "blue", "purple", "violet", "pink", "neutral"};
    return names;
}

QString normalized(const std::optional<QString>& name)
{
    if (name && profile().contains(*name))
        return *name;
    return QStringLiteral("neutral");
}

} // namespace IdentityColors
