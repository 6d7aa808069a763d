#pragma once

#include "OrbrinCore/Spaces/SpacesVisibility.h"

#include <QDateTime>
#include <QString>

#include <optional>

// One item of a space as the item operations and their sheets pass it around.
struct ItemRef {
    QString id;
    QString title;
    // As the server names it ("doc", "note", "list", "folder", ...).
    QString kind;
    QString spaceId;
    // The folder that holds the item; none at the top of the space.
    std::optional<QString> parentId;
    // For the space's own people only; none when the server does not say.
    std::optional<bool> internal;
    bool isPrivate = false;
    std::optional<QDateTime> updatedAt;
    std::optional<qint64> size;
    std::optional<int> children;

    // Private first, then internal as team, else client.
    SpacesVisibility visibility() const
    {
        if (isPrivate)
            return SpacesVisibility::private_;
        return internal.value_or(false) ? SpacesVisibility::team : SpacesVisibility::client;
    }

    bool operator==(const ItemRef&) const = default;
};
