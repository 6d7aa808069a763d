/*
 * Defines the records behind the spaces library, the new-space form and the header of a space
 * page. SpacesLibrary gathers cards, recent items, waiting items, activity, templates, staff and
 * companies; SpacesNewOptions reuses the last three record types, and SpacesShell wraps one
 * SpacesCard with counts and permission flags. Each record names its JSON keys in fields(). The
 * three top-level answers have no operator==, so compare their parts instead. SpacesTemplateNode
 * is recursive and has its equality and hash written by hand.
 */
#pragma once

#include "OrbrinCore/JSON/JSONCodec.h"
#include "OrbrinCore/JSON/RecordHash.h"
#include "OrbrinCore/Records/Space.h"
#include "OrbrinCore/Spaces/SpacesCard.h"

#include <QList>
#include <QString>

#include <optional>

// A recently opened or changed item across the library.
struct SpacesRecent {
    QString id;
    QString kind;
    QString title;
    // A plain member here; in SpacesWaiting and SpacesActivity the space id is optional and must
    // be checked first.
    QString spaceId;
    QString at;

    template <class F>
    static void fields(F& f)
    {
        f("id", &SpacesRecent::id);
        f("kind", &SpacesRecent::kind);
        f("title", &SpacesRecent::title);
        f("spaceId", &SpacesRecent::spaceId);
        f("at", &SpacesRecent::at);
    }
    bool operator==(const SpacesRecent&) const = default;
};
ORBRIN_RECORD_HASH(SpacesRecent)

// Something waiting for the signed-in person ("access", "mention", ...).
struct SpacesWaiting {
    QString id;
    QString kind;
    QString title;
    std::optional<QString> body;
    std::optional<QString> path;
    QString at;
    std::optional<QString> spaceId;
    std::optional<QString> actorName;
    // Independent of `id`, which names the waiting entry itself; check it is set before using it.
    std::optional<QString> requestId;

    template <class F>
    static void fields(F& f)
    {
        f("id", &SpacesWaiting::id);
        f("kind", &SpacesWaiting::kind);
        f("title", &SpacesWaiting::title);
        f("body", &SpacesWaiting::body);
        f("path", &SpacesWaiting::path);
        f("at", &SpacesWaiting::at);
        f("spaceId", &SpacesWaiting::spaceId);
        f("actorName", &SpacesWaiting::actorName);
        f("requestId", &SpacesWaiting::requestId);
    }
    bool operator==(const SpacesWaiting&) const = default;
};
ORBRIN_RECORD_HASH(SpacesWaiting)

// One row of an activity feed.
struct SpacesActivity {
    QString id;
    // May be unset while `actorColor` is plain text, so a row can have a colour without a name.
    std::optional<QString> actorName;
    QString actorColor;
    QString verb;
    QString title;
    int count = 0;
    QString at;
    std::optional<QString> spaceId;
    bool guest = false;

    template <class F>
    static void fields(F& f)
    {
        f("id", &SpacesActivity::id);
        f("actorName", &SpacesActivity::actorName);
        f("actorColor", &SpacesActivity::actorColor);
        f("verb", &SpacesActivity::verb);
        f("title", &SpacesActivity::title);
        f("count", &SpacesActivity::count);
        f("at", &SpacesActivity::at);
        f("spaceId", &SpacesActivity::spaceId);
        f("guest", &SpacesActivity::guest);
    }
    bool operator==(const SpacesActivity&) const = default;
};
ORBRIN_RECORD_HASH(SpacesActivity)

// One node of a template's item tree; a leaf has no child list at all.
struct SpacesTemplateNode {
    QString kind;
    QString title;
    // QList keeps its elements on the heap, so a node can hold a list of its own type, which a
    // direct member could not do. Unset and an empty list are unequal, so do not replace one with
    // the other.
    std::optional<QList<SpacesTemplateNode>> children;

    // Every node of the trees, at every depth, counted once.
    static int total(const QList<SpacesTemplateNode>& nodes);

    template <class F>
    static void fields(F& f)
    {
        f("kind", &SpacesTemplateNode::kind);
        f("title", &SpacesTemplateNode::title);
        f("children", &SpacesTemplateNode::children);
    }
    // Written out in the .cpp rather than defaulted, so a new member must be added there as well
    // as in fields().
    bool operator==(const SpacesTemplateNode&) const;
};
// Declared by hand where records such as SpacesTemplate use the macro. Equal nodes must give equal
// hashes, so the members compared in operator== and those in fields() have to stay in step.
size_t qHash(const SpacesTemplateNode& node, size_t seed = 0);

struct SpacesTemplate {
    QString id;
    // isStudio() matches the exact text "studio"; another or empty origin gives false.
    QString origin;
    QString name;
    QString description;
    std::optional<QString> color;
    std::optional<QString> icon;
    SpaceKind kind = SpaceKind::client;
    bool project = false;
    // Plain texts, not SpacesPhase records: a template's phases have no dates, state or progress.
    QList<QString> phases;
    // Top-level nodes only; `items.size()` misses nested ones, which
    // SpacesTemplateNode::total(items) counts.
    QList<SpacesTemplateNode> items;
    int uses = 0;

    // A template of the organisation itself.
    bool isStudio() const;

    template <class F>
    static void fields(F& f)
    {
        f("id", &SpacesTemplate::id);
        f("origin", &SpacesTemplate::origin);
        f("name", &SpacesTemplate::name);
        f("description", &SpacesTemplate::description);
        f("color", &SpacesTemplate::color);
        f("icon", &SpacesTemplate::icon);
        f("kind", &SpacesTemplate::kind);
        f("project", &SpacesTemplate::project);
        f("phases", &SpacesTemplate::phases);
        f("items", &SpacesTemplate::items);
        f("uses", &SpacesTemplate::uses);
    }
    bool operator==(const SpacesTemplate&) const = default;
};
ORBRIN_RECORD_HASH(SpacesTemplate)

// Staff offered as owner or team member.
struct SpacesStaff {
    QString id;
    QString name;
    QString color;

    template <class F>
    static void fields(F& f)
    {
        f("id", &SpacesStaff::id);
        f("name", &SpacesStaff::name);
        f("color", &SpacesStaff::color);
    }
    bool operator==(const SpacesStaff&) const = default;
};
ORBRIN_RECORD_HASH(SpacesStaff)

// A client company; `workspaceId` is the space already linked to it.
struct SpacesCompany {
    QString id;
    QString name;
    // The key is "workspaceId" here, though other records in this header call it "spaceId".
    std::optional<QString> workspaceId;

    template <class F>
    static void fields(F& f)
    {
        f("id", &SpacesCompany::id);
        f("name", &SpacesCompany::name);
        f("workspaceId", &SpacesCompany::workspaceId);
    }
    bool operator==(const SpacesCompany&) const = default;
};
ORBRIN_RECORD_HASH(SpacesCompany)

// The answer of the spaces library.
struct SpacesLibrary {
    QString orgId;
    QString orgSlug;
    QString orgName;
    QString me;
    // Kept as text, like the other days and times, so parse it before doing date arithmetic.
    QString today;
    // Full cards by value; SpacesRecent and the like refer to a space by id, so showing its name
    // means looking it up in this list.
    QList<SpacesCard> spaces;
    QList<SpacesRecent> recent;
    QList<SpacesWaiting> waiting;
    QList<SpacesActivity> activity;
    QList<SpacesTemplate> templates;
    int favoriteItems = 0;
    bool canCreate = false;
    bool templatesReady = false;
    QList<SpacesStaff> staff;
    QList<SpacesCompany> companies;

    template <class F>
    static void fields(F& f)
    {
        f("orgId", &SpacesLibrary::orgId);
        f("orgSlug", &SpacesLibrary::orgSlug);
        f("orgName", &SpacesLibrary::orgName);
        f("me", &SpacesLibrary::me);
        f("today", &SpacesLibrary::today);
        f("spaces", &SpacesLibrary::spaces);
        f("recent", &SpacesLibrary::recent);
        f("waiting", &SpacesLibrary::waiting);
        f("activity", &SpacesLibrary::activity);
        f("templates", &SpacesLibrary::templates);
        f("favoriteItems", &SpacesLibrary::favoriteItems);
        f("canCreate", &SpacesLibrary::canCreate);
        f("templatesReady", &SpacesLibrary::templatesReady);
        f("staff", &SpacesLibrary::staff);
        f("companies", &SpacesLibrary::companies);
    }
};

// The choices of the new-space form.
struct SpacesNewOptions {
    QString orgId;
    QList<SpacesStaff> staff;
    QList<SpacesCompany> companies;
    QList<SpacesTemplate> templates;
    bool personal = false;
    QString me;

    template <class F>
    static void fields(F& f)
    {
        f("orgId", &SpacesNewOptions::orgId);
        f("staff", &SpacesNewOptions::staff);
        f("companies", &SpacesNewOptions::companies);
        f("templates", &SpacesNewOptions::templates);
        f("personal", &SpacesNewOptions::personal);
        f("me", &SpacesNewOptions::me);
    }
};

// The header of one space page.
struct SpacesShell {
    // A smaller set than SpacesCounts, which arrives inside `space`; `files` exists in both, and
    // nothing here makes the two agree.
    struct Counts {
        int tasks = 0;
        int files = 0;
        int people = 0;
        int trash = 0;
        bool chatUnread = false;
        template <class F>
        static void fields(F& f)
        {
            f("tasks", &Counts::tasks);
            f("files", &Counts::files);
            f("people", &Counts::people);
            f("trash", &Counts::trash);
            f("chatUnread", &Counts::chatUnread);
        }
        bool operator==(const Counts&) const = default;
    };

    SpacesCard space;
    Counts counts;
    bool canEdit = false;
    bool canCreateItems = false;
    // Three states: unset, false and true. `if (canCreateTasks)` asks only whether a value is set,
    // so a set false would pass; read the value with value_or() or compare it.
    std::optional<bool> canCreateTasks;
    bool canUpload = false;
    bool isStaff = false;

    template <class F>
    static void fields(F& f)
    {
        f("space", &SpacesShell::space);
        f("counts", &SpacesShell::counts);
        f("canEdit", &SpacesShell::canEdit);
        f("canCreateItems", &SpacesShell::canCreateItems);
        f("canCreateTasks", &SpacesShell::canCreateTasks);
        f("canUpload", &SpacesShell::canUpload);
        f("isStaff", &SpacesShell::isStaff);
    }
};
// Only the nested counts are registered; SpacesShell itself is not, and has no equality either.
ORBRIN_RECORD_HASH(SpacesShell::Counts)
