/*
 * Value records for the answer of one space's home, filled from JSON. SpacesSpacePage is the outer
 * record: an optional project, the shell and a SpacesOverview, whose lists hold the nested record
 * types. Every record hands its keys and member pointers to a visitor through a static `fields`
 * template, so one listing ties each JSON key to its member. The nested records compare by value
 * and are registered for hashing at namespace scope; the two outer records have neither.
 */
#pragma once

#include "OrbrinCore/JSON/JSONCodec.h"
#include "OrbrinCore/JSON/RecordHash.h"
#include "OrbrinCore/Spaces/SpacesLibrary.h"

#include <QList>
#include <QString>

#include <optional>

// The content of a space's home. Days and timestamps stay server text.
struct SpacesOverview {
    struct Pinned {
        QString id;
        QString title;
        // None and an empty string stay two different values under the comparison below.
        std::optional<QString> text;
        template <class F>
        static void fields(F& f)
        {
            f("id", &Pinned::id);
            f("title", &Pinned::title);
            f("text", &Pinned::text);
        }
        bool operator==(const Pinned&) const = default;
    };

    // Within SpacesOverview the name Task means this record. A task carries its own copy of the
    // assignee's name and colour, so showing it needs no look-up by id.
    struct Task {
        struct Assignee {
            QString id;
            QString name;
            QString color;
            template <class F>
            static void fields(F& f)
            {
                f("id", &Assignee::id);
                f("name", &Assignee::name);
                f("color", &Assignee::color);
            }
            bool operator==(const Assignee&) const = default;
        };

        QString id;
        // The initialiser gives a default-made record a defined value, so the comparison never
        // reads an unset int.
        int seq = 0;
        QString title;
        std::optional<QString> dueOn;
        // Held as plain text and not as an enum, so a status text this code does not know can
        // still be stored.
        QString status;
        // None stands for no assignee; test it before reading the name or colour.
        std::optional<Assignee> assignee;
        template <class F>
        static void fields(F& f)
        {
            f("id", &Task::id);
            f("seq", &Task::seq);
            f("title", &Task::title);
            f("dueOn", &Task::dueOn);
            f("status", &Task::status);
            f("assignee", &Task::assignee);
        }
        // Compares member by member, including the assignee: two tasks without one match, while a
        // task with one never equals a task without.
        bool operator==(const Task&) const = default;
    };

    struct Event {
        QString id;
        QString title;
        // Both ends are text, so code that needs a duration or a time zone must parse them first.
        QString startsAt;
        QString endsAt;
        bool allDay = false;
        template <class F>
        static void fields(F& f)
        {
            f("id", &Event::id);
            f("title", &Event::title);
            f("startsAt", &Event::startsAt);
            f("endsAt", &Event::endsAt);
            f("allDay", &Event::allDay);
        }
        bool operator==(const Event&) const = default;
    };

    // A content item; the tree follows `parentId`.
    struct Item {
        QString id;
        QString kind;
        QString title;
        // The list is flat: an item with `parentId` "a" hangs under the item whose `id` is "a",
        // and none means it names no parent.
        std::optional<QString> parentId;
        bool internal = false;
        QString updatedAt;
        std::optional<QString> author;
        // A number from the answer, not counted from `parentId` here, so adding or removing
        // entries in a list does not change it.
        int children = 0;
        // 64 bits wide, so values above 2147483647 fit. None differs from a size of 0.
        std::optional<qint64> size;
        template <class F>
        static void fields(F& f)
        {
            f("id", &Item::id);
            f("kind", &Item::kind);
            f("title", &Item::title);
            f("parentId", &Item::parentId);
            f("internal", &Item::internal);
            f("updatedAt", &Item::updatedAt);
            f("author", &Item::author);
            f("children", &Item::children);
            f("size", &Item::size);
        }
        bool operator==(const Item&) const = default;
    };

    // A task whose next step lies with the client.
    struct WaitingOnClient {
        QString id;
        int seq = 0;
        QString title;
        std::optional<QString> who;
        std::optional<QString> dueOn;
        template <class F>
        static void fields(F& f)
        {
            f("id", &WaitingOnClient::id);
            f("seq", &WaitingOnClient::seq);
            f("title", &WaitingOnClient::title);
            f("who", &WaitingOnClient::who);
            f("dueOn", &WaitingOnClient::dueOn);
        }
        bool operator==(const WaitingOnClient&) const = default;
    };

    // None when the answer has no pinned entry, which spares readers a check for a record with
    // empty fields.
    std::optional<Pinned> pinned;
    QList<Task> tasks;
    QList<Event> events;
    QList<Item> items;
    QList<SpacesActivity> activity;
    QList<WaitingOnClient> waitingOnClient;

    template <class F>
    static void fields(F& f)
    {
        // The text is the key in the JSON and the pointer is its target. A member can be renamed
        // freely, but a changed text no longer matches the answer.
        f("pinned", &SpacesOverview::pinned);
        f("tasks", &SpacesOverview::tasks);
        f("events", &SpacesOverview::events);
        f("items", &SpacesOverview::items);
        f("activity", &SpacesOverview::activity);
        f("waitingOnClient", &SpacesOverview::waitingOnClient);
    }
};
// These lines stand outside the structs, where the nested types are complete and need their
// qualified names. A further nested record needs its own line to be hashed like these.
ORBRIN_RECORD_HASH(SpacesOverview::Pinned)
ORBRIN_RECORD_HASH(SpacesOverview::Task::Assignee)
ORBRIN_RECORD_HASH(SpacesOverview::Task)
ORBRIN_RECORD_HASH(SpacesOverview::Event)
ORBRIN_RECORD_HASH(SpacesOverview::Item)
ORBRIN_RECORD_HASH(SpacesOverview::WaitingOnClient)

// The answer of one space's home.
struct SpacesSpacePage {
    struct ProjectRef {
        QString id;
        QString name;
        template <class F>
        static void fields(F& f)
        {
            f("id", &ProjectRef::id);
            f("name", &ProjectRef::name);
        }
        bool operator==(const ProjectRef&) const = default;
    };

    // None when the answer names no project; the shell and the overview are plain members and
    // exist either way.
    std::optional<ProjectRef> project;
    SpacesShell shell;
    SpacesOverview overview;

    template <class F>
    static void fields(F& f)
    {
        f("project", &SpacesSpacePage::project);
        f("shell", &SpacesSpacePage::shell);
        f("overview", &SpacesSpacePage::overview);
    }
};
ORBRIN_RECORD_HASH(SpacesSpacePage::ProjectRef)
