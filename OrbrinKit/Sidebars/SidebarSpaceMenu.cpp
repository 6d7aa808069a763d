/*
 * Builds the context menu of a space row as a flat list of entries, with dividers between the
 * groups. The result depends on whether the library knows the space, whether its card grants
 * managing, and whether rows can be moved.
 */
#include "OrbrinKit/Sidebars/SidebarSpaceMenu.h"

#include "OrbrinCore/Localisation/L10n/App.h"
#include "OrbrinCore/Localisation/L10n/SpacesApp.h"

namespace SidebarSpaceMenu {

QList<Entry> entries(const QString& spaceId, const SpacesLibraryModel* library, bool shift)
{
    // A null library and an unknown space both give no card; opening and the new task are still
    // offered.
    const auto card = library ? library->space(spaceId) : std::nullopt;
    QList<Entry> out;
    out.append({Action::open, L10n::SpacesApp::Menu::open(), QStringLiteral("arrowUpRight")});
    out.append({Action::openInNewTab, L10n::App::Mac::otevritVNovemPanelu(), QStringLiteral("plus")});
    if (card) {
        // A default-constructed entry is a divider.
        out.append(Entry {});
        out.append({Action::toggleFavorite,
                    card->favorite ? L10n::App::Mac::Shell::unfavorite() : L10n::App::Mac::Shell::favorite(),
                    QStringLiteral("star"), card->favorite});
        out.append({Action::copyLink, L10n::SpacesApp::Menu::copy(), QStringLiteral("link2")});
    }
    out.append(Entry {});
    out.append({Action::newTask, L10n::App::Mac::novyUkolVProstoru(), QStringLiteral("check")});
    // Settings need a card that says the person manages the space, so an unknown space never
    // offers them.
    if (card && card->manage)
        out.append({Action::settings, L10n::SpacesApp::Menu::settings(), QStringLiteral("settings")});
    if (shift) {
        out.append(Entry {});
        out.append({Action::moveUp, L10n::App::Mac::Shell::moveUp(), QStringLiteral("arrowUp")});
        out.append({Action::moveDown, L10n::App::Mac::Shell::moveDown(), QStringLiteral("arrowDown")});
    }
    return out;
}

} // namespace SidebarSpaceMenu
