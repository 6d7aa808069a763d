/*
 * Turns the optional texts and numbers of a session-context answer into account values, either by
 * delegating to the identity types or by a small rule of its own.
 */
#include "OrbrinCore/Session/SessionContextMapping.h"

#include "OrbrinCore/Identity/IdentityColors.h"

namespace SessionContextMapping {

QString avatarColor(const std::optional<QString>& text)
{
    return IdentityColors::normalized(text);
}

Accent accent(const std::optional<QString>& text)
{
    return Accents::fromStored(text);
}

DateFormatChoice dateFormat(const std::optional<QString>& text)
{
    return DateFormatChoices::fromStored(text);
}

int weekStart(std::optional<int> value)
{
    // An absent value gives 1 as well; only an explicit 0 gives 0.
    return value && *value == 0 ? 0 : 1;
}

WorkingHours workingHours(std::optional<int> starts, std::optional<int> ends)
{
    return WorkingHours::resolve(starts, ends);
}

std::optional<OrgRole> role(const std::optional<QString>& text)
{
    return text ? EnumText::from<OrgRole>(*text) : std::nullopt;
}

SpaceKind spaceKind(const QString& text)
{
    // The comparison is exact, so "Client" with a capital counts as internal.
    if (text == QLatin1String("client"))
        return SpaceKind::client;
    if (text == QLatin1String("personal"))
        return SpaceKind::personal;
    return SpaceKind::internal;
}

} // namespace SessionContextMapping
