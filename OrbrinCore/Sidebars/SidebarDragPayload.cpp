/*
 * Writes and reads the text a dragged sidebar row carries, and turns a pointer height into a drop
 * place. string() and fromString() share one prefix, so they have to change together.
 */
#include "OrbrinCore/Sidebars/SidebarDragPayload.h"

namespace {
const QString prefix = QStringLiteral("sidebar:");
}

QString SidebarDragPayload::string() const
{
    return prefix + EnumText::raw(list) + QLatin1Char(':') + id;
}

std::optional<SidebarDragPayload> SidebarDragPayload::fromString(const QString& text)
{
    if (!text.startsWith(prefix))
        return std::nullopt;
    // The search starts past the prefix, which holds a colon itself. Only the first colon found
    // splits: "sidebar:item:a:b" gives the list item and the id "a:b".
    const qsizetype colon = text.indexOf(QLatin1Char(':'), prefix.size());
    if (colon < 0)
        return std::nullopt;
    const auto list = EnumText::from<List>(QStringView(text).mid(prefix.size(), colon - prefix.size()));
    if (!list)
        return std::nullopt;
    QString id = text.mid(colon + 1);
    if (id.isEmpty())
        return std::nullopt;
    return SidebarDragPayload {*list, std::move(id)};
}

SidebarDropPlace sidebarDropPlaceAt(double y, double height, bool intoAllowed)
{
    const double f = height > 1 ? y / height : y;
    // The outer quarters mean before and after, and the middle half means into, both limits
    // included: y 8 in a row of 32 is 0.25 and lands into.
    if (intoAllowed) {
        if (f < 0.25)
            return SidebarDropPlace::before;
        if (f > 0.75)
            return SidebarDropPlace::after;
        return SidebarDropPlace::into;
    }
    return f < 0.5 ? SidebarDropPlace::before : SidebarDropPlace::after;
}
