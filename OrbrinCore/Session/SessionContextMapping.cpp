#include "OrbrinCore/Session/SessionContextMapping.h"

#include "OrbrinCore/Identity/Pictures.h"

namespace {

int minutesOr(std::optional<int> value, int fallback)
{
    // Compared as unsigned: a negative value counts as too large.
    if (!value || static_cast<unsigned>(*value) >= 1441u)
        return fallback;
    return *value;
}

} // namespace

namespace SessionContextMapping {

QString avatarColor(const std::optional<QString>& text)
{
    if (text && Pictures::isColorName(*text))
        return *text;
    return QStringLiteral("neutral");
}

Accent accent(const std::optional<QString>& text)
{
    return text ? EnumText::from<Accent>(*text).value_or(Accent::blue) : Accent::blue;
}

DateFormatChoice dateFormat(const std::optional<QString>& text)
{
    return text ? EnumText::from<DateFormatChoice>(*text).value_or(DateFormatChoice::shortForm)
                : DateFormatChoice::shortForm;
}

int weekStart(std::optional<int> value)
{
    return value && *value == 0 ? 0 : 1;
}

WorkingHours workingHours(std::optional<int> starts, std::optional<int> ends)
{
    WorkingHours hours {minutesOr(starts, 540), minutesOr(ends, 1020)};
    if (hours.starts >= hours.ends)
        hours = {540, 1020};
    return hours;
}

std::optional<OrgRole> role(const std::optional<QString>& text)
{
    return text ? EnumText::from<OrgRole>(*text) : std::nullopt;
}

SpaceKind spaceKind(const QString& text)
{
    if (text == QLatin1String("client"))
        return SpaceKind::client;
    if (text == QLatin1String("personal"))
        return SpaceKind::personal;
    return SpaceKind::internal;
}

} // namespace SessionContextMapping
