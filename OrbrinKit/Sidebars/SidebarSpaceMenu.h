#pragma once

#include "OrbrinKit/Spaces/SpacesLibraryModel.h"

#include <QList>
#include <QString>

// The context menu of a space row: what it offers for a space, given the
// library that may know the space and whether the row's owner moves rows.
namespace SidebarSpaceMenu {

enum class Action { open, openInNewTab, toggleFavorite, copyLink, newTask, settings, moveUp, moveDown, divider };

struct Entry {
    Action action = Action::divider;
    QString title;
    // OrbrinIcon raw name; empty for a divider.
    QString icon;
    bool filled = false;
    bool operator==(const Entry&) const = default;
};

QList<Entry> entries(const QString& spaceId, const SpacesLibraryModel* library, bool shift);

} // namespace SidebarSpaceMenu
