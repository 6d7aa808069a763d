#pragma once

#include "OrbrinCore/Sidebars/MoreCatalog.h"

#include <QObject>
#include <QString>

#include <optional>

// A place of the main window as far as the sidebars tell places apart. The
// main window maps its own places to these and back.
struct SidebarRoute {
    enum class Kind {
        // A page of the organisation without payload; `id` names it ("home",
        // "inbox", "tasks", "calendar", "chat", "agent", "reports", "trash",
        // "favorites", ...).
        top,
        // The plain page of a module item (`module`); the brands library is
        // the module item `brands`.
        module,
        // The spaces library and its deeper pages (shelves, projects).
        spacesLibrary,
        // One space's overview (`id` the space).
        space,
        // A section of a space (`id` the space, `section` its name: "tasks",
        // "calendar", "chat", "files", "content", "people", "settings", "trash").
        spaceSection,
        // One item (`id`).
        item,
        // One brand's pages (`id` the brand, `section` the brand section's
        // raw value, `detail` the page inside the section).
        brand,
        // Anything else.
        other,
    };

    Kind kind = Kind::top;
    QString id = QStringLiteral("home");
    QString section;
    // The module item a deeper page belongs to (a deal belongs to `deals`).
    std::optional<MoreItem> module;
    std::optional<QString> detail = std::nullopt;

    static SidebarRoute top(QString name) { return {Kind::top, std::move(name), {}, {}}; }
    static SidebarRoute moduleItem(MoreItem item) { return {Kind::module, {}, {}, item}; }
    static SidebarRoute space(QString id) { return {Kind::space, std::move(id), {}, {}}; }
    static SidebarRoute spaceSection(QString id, QString section) { return {Kind::spaceSection, std::move(id), std::move(section), {}}; }
    static SidebarRoute item(QString id) { return {Kind::item, std::move(id), {}, {}}; }
    // A shelf of the spaces library ("recent", "favorites", "shared", "templates", "archived").
    static SidebarRoute spacesShelf(const QString& shelf) { return {Kind::spacesLibrary, QStringLiteral("shelf.") + shelf, {}, std::nullopt}; }
    static SidebarRoute spacesLibrary() { return {Kind::spacesLibrary, QStringLiteral("spaces"), {}, MoreItem::spaces}; }
    static SidebarRoute projects() { return {Kind::spacesLibrary, QStringLiteral("projects"), {}, MoreItem::projects}; }
    static SidebarRoute brand(QString id, QString section = QStringLiteral("overview"),
                              std::optional<QString> detail = std::nullopt)
    {
        return {Kind::brand, std::move(id), std::move(section), MoreItem::brands, std::move(detail)};
    }
    // The brand compliance checks of the organisation.
    static SidebarRoute brandChecks() { return {Kind::other, QStringLiteral("brandChecks"), {}, MoreItem::brands}; }

    bool operator==(const SidebarRoute&) const = default;
};

// What the sidebars need of the main window's navigator: the current place,
// the space the current page reports, and going somewhere.
class SidebarNavigation : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    virtual SidebarRoute current() const = 0;
    // The space the open page shows (set by item pages); none after each go.
    virtual std::optional<QString> pageSpaceId() const = 0;
    virtual void go(const SidebarRoute& route) = 0;
    // Opens the place in a new tab right after the current one.
    virtual void openTab(const SidebarRoute& route) = 0;
    // Saves the organisation's tabs and starts over (after an organisation switch).
    virtual void switchOrganization() = 0;
    // Shows the sheet that creates a new organisation.
    virtual void createOrganization() = 0;
    // Asks the main window for the new-task sheet of the space.
    virtual void newTaskInSpace(const QString& spaceId) = 0;

signals:
    // The current place or the page space changed.
    void changed();
};

struct Organization;

// What the sidebars need of the session model.
class SidebarSession {
public:
    virtual ~SidebarSession() = default;
    virtual std::optional<QString> currentOrgId() const = 0;
    virtual void chooseOrganization(const Organization& organization) = 0;
    virtual void signOut() = 0;
};
