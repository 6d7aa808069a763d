/*
 * Holds the data of one space card as plain value records. A SpacesCard owns its parts by value:
 * people, counts, recent items and an optional project, which in turn owns its phases. Each record
 * names its JSON keys once, in a static fields() template, for a visitor to walk through. Equality
 * covers whole records, nested ones included, so a change deep in a phase makes two cards unequal.
 * The few methods only interpret text or presence and change nothing.
 */
#pragma once

#include "OrbrinCore/JSON/JSONCodec.h"
#include "OrbrinCore/JSON/RecordHash.h"
#include "OrbrinCore/Records/Space.h"

#include <QList>
#include <QString>

#include <optional>

// A member or guest shown on a space card.
struct SpacesPerson {
    QString id;
    QString name;
    QString color;
    bool guest = false;
    // Unset and empty text are different values here: std::optional compares them as unequal.
    std::optional<QString> role;

    // Calls the visitor once per member with the JSON key and a pointer to member. It needs no
    // instance; the visitor applies the pointer to the object it handles. A new member must be
    // added here by hand: operator== picks it up by itself, but a visitor would never see it.
    template <class F>
    static void fields(F& f)
    {
        f("id", &SpacesPerson::id);
        f("name", &SpacesPerson::name);
        f("color", &SpacesPerson::color);
        f("guest", &SpacesPerson::guest);
        f("role", &SpacesPerson::role);
    }
    bool operator==(const SpacesPerson&) const = default;
};
ORBRIN_RECORD_HASH(SpacesPerson)

// One phase of a space's project. Days and timestamps stay server text.
struct SpacesPhase {
    struct Progress {
        int done = 0;
        int total = 0;
        template <class F>
        static void fields(F& f)
        {
            f("done", &Progress::done);
            f("total", &Progress::total);
        }
        bool operator==(const Progress&) const = default;
    };

    QString id;
    QString title;
    std::optional<QString> startsOn;
    std::optional<QString> dueOn;
    QString state;
    std::optional<QString> doneAt;
    // Carried as data: the list in SpacesProject keeps its own order, and nothing in these records
    // sorts by this.
    int position = 0;
    // Unset is distinct from a set 0 of 0; check `total` before dividing, as both numbers start at
    // 0.
    std::optional<Progress> progress;

    template <class F>
    static void fields(F& f)
    {
        f("id", &SpacesPhase::id);
        f("title", &SpacesPhase::title);
        f("startsOn", &SpacesPhase::startsOn);
        f("dueOn", &SpacesPhase::dueOn);
        f("state", &SpacesPhase::state);
        f("doneAt", &SpacesPhase::doneAt);
        f("position", &SpacesPhase::position);
        f("progress", &SpacesPhase::progress);
    }
    bool operator==(const SpacesPhase&) const = default;
};
ORBRIN_RECORD_HASH(SpacesPhase::Progress)
ORBRIN_RECORD_HASH(SpacesPhase)

struct SpacesProject {
    QString id;
    // isOpen() excludes two exact texts, so a status such as "paused", or an empty one, counts as
    // open.
    QString status;
    std::optional<QString> startsOn;
    std::optional<QString> dueOn;
    std::optional<QString> ownerId;
    std::optional<QString> ownerName;
    int done = 0;
    int total = 0;
    // Stored beside `done` and `total`, not computed from them, so changing one of those leaves it
    // as it was.
    int percent = 0;
    // Order counts in equality: the same phases in another order make the project unequal.
    QList<SpacesPhase> phases;
    QString health;

    // Neither "completed" nor "cancelled", compared exactly.
    bool isOpen() const;

    template <class F>
    static void fields(F& f)
    {
        f("id", &SpacesProject::id);
        f("status", &SpacesProject::status);
        f("startsOn", &SpacesProject::startsOn);
        f("dueOn", &SpacesProject::dueOn);
        f("ownerId", &SpacesProject::ownerId);
        f("ownerName", &SpacesProject::ownerName);
        f("done", &SpacesProject::done);
        f("total", &SpacesProject::total);
        f("percent", &SpacesProject::percent);
        f("phases", &SpacesProject::phases);
        f("health", &SpacesProject::health);
    }
    bool operator==(const SpacesProject&) const = default;
};
ORBRIN_RECORD_HASH(SpacesProject)

struct SpacesCounts {
    int docs = 0;
    int databases = 0;
    int folders = 0;
    int files = 0;
    int notes = 0;
    int lists = 0;
    int items = 0;
    int openTasks = 0;
    int overdue = 0;

    template <class F>
    static void fields(F& f)
    {
        f("docs", &SpacesCounts::docs);
        f("databases", &SpacesCounts::databases);
        f("folders", &SpacesCounts::folders);
        f("files", &SpacesCounts::files);
        f("notes", &SpacesCounts::notes);
        f("lists", &SpacesCounts::lists);
        f("items", &SpacesCounts::items);
        f("openTasks", &SpacesCounts::openTasks);
        f("overdue", &SpacesCounts::overdue);
    }
    bool operator==(const SpacesCounts&) const = default;
};
ORBRIN_RECORD_HASH(SpacesCounts)

// A recently changed item shown on a card.
struct SpacesRecentItem {
    QString id;
    QString kind;
    QString title;
    QString at;
    bool internal = false;

    template <class F>
    static void fields(F& f)
    {
        f("id", &SpacesRecentItem::id);
        f("kind", &SpacesRecentItem::kind);
        f("title", &SpacesRecentItem::title);
        f("at", &SpacesRecentItem::at);
        f("internal", &SpacesRecentItem::internal);
    }
    bool operator==(const SpacesRecentItem&) const = default;
};
ORBRIN_RECORD_HASH(SpacesRecentItem)

// One space as the library shows it. `favorite` is toggled in place; every
// other field is only replaced by a newer answer.
struct SpacesCard {
    QString id;
    QString orgId;
    QString orgSlug;
    QString slug;
    QString name;
    // A card built without data already says client, so this value alone does not show that a kind
    // was read.
    SpaceKind kind = SpaceKind::client;
    std::optional<QString> color;
    std::optional<QString> icon;
    std::optional<QString> description;
    std::optional<QString> client;
    // Compared with the exact text "marked"; another or empty value makes guestsSeeOnlyMarked()
    // false.
    QString guestAccess;
    std::optional<QString> pinnedItemId;
    QString createdAt;
    std::optional<QString> archivedAt;
    std::optional<QString> archivedBy;
    QString activityAt;
    std::optional<QString> visitedAt;
    // Check it is set before calling isOpen(): a space may have no project at all.
    std::optional<SpacesProject> project;
    QList<SpacesPerson> team;
    QList<SpacesPerson> guests;
    SpacesCounts counts;
    QList<SpacesRecentItem> recent;
    bool favorite = false;
    bool unread = false;
    bool manage = false;
    bool canDelete = false;

    // Looks only at whether the time is present, so even a set but empty text counts as archived.
    bool isArchived() const { return archivedAt.has_value(); }
    // Guests see only the items marked for them.
    bool guestsSeeOnlyMarked() const;

    template <class F>
    static void fields(F& f)
    {
        f("id", &SpacesCard::id);
        f("orgId", &SpacesCard::orgId);
        f("orgSlug", &SpacesCard::orgSlug);
        f("slug", &SpacesCard::slug);
        f("name", &SpacesCard::name);
        f("kind", &SpacesCard::kind);
        f("color", &SpacesCard::color);
        f("icon", &SpacesCard::icon);
        f("description", &SpacesCard::description);
        f("client", &SpacesCard::client);
        f("guestAccess", &SpacesCard::guestAccess);
        f("pinnedItemId", &SpacesCard::pinnedItemId);
        f("createdAt", &SpacesCard::createdAt);
        f("archivedAt", &SpacesCard::archivedAt);
        f("archivedBy", &SpacesCard::archivedBy);
        f("activityAt", &SpacesCard::activityAt);
        f("visitedAt", &SpacesCard::visitedAt);
        f("project", &SpacesCard::project);
        f("team", &SpacesCard::team);
        f("guests", &SpacesCard::guests);
        f("counts", &SpacesCard::counts);
        f("recent", &SpacesCard::recent);
        f("favorite", &SpacesCard::favorite);
        f("unread", &SpacesCard::unread);
        f("manage", &SpacesCard::manage);
        f("canDelete", &SpacesCard::canDelete);
    }
    // Includes `favorite` and `unread`, so toggling either makes a card differ from its earlier
    // copy.
    bool operator==(const SpacesCard&) const = default;
};
ORBRIN_RECORD_HASH(SpacesCard)
