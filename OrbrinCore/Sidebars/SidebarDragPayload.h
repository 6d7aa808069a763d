#pragma once

#include "OrbrinCore/JSON/EnumText.h"

#include <QString>

#include <array>
#include <optional>

// What a dragged sidebar row carries: its list and its id, as plain text
// "sidebar:<list>:<id>".
struct SidebarDragPayload {
    enum class List { space, favorite, item };

    List list = List::space;
    QString id;

    bool operator==(const SidebarDragPayload&) const = default;

    QString string() const;
    // None unless the text is "sidebar:", a list name, ":" and a non-empty id
    // (which may itself hold ':').
    static std::optional<SidebarDragPayload> fromString(const QString& text);
};

constexpr auto enumTexts(SidebarDragPayload::List)
{
    using E = SidebarDragPayload::List;
    return std::to_array<EnumEntry<E>>({{E::space, "space"}, {E::favorite, "favorite"}, {E::item, "item"}});
}

// Where a drop lands relative to the row under the pointer.
enum class SidebarDropPlace { before, after, into };

// The place of a drop at `y` in a row of `height` (a height of 1 or less means
// `y` already is a fraction); `into` only where the row can hold others.
SidebarDropPlace sidebarDropPlaceAt(double y, double height, bool intoAllowed);
