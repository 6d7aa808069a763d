/*
 * Carries the organisations a person belongs to and the invitations still open, as one answer.
 * Each Org owns its member and task lists by value, so copying or comparing an Org takes these
 * with it. All the nested records have equality and JSON keys; the page has keys alone, so compare
 * `orgs` and `invitations` separately.
 */
#pragma once

#include "OrbrinCore/JSON/JSONCodec.h"
#include "OrbrinCore/JSON/RecordHash.h"

#include <QList>
#include <QString>

#include <optional>

// The signed-in person's organisations and the invitations awaiting an answer.
struct SpacesOrganizationsPage {
    struct Org {
        struct Member {
            QString id;
            QString name;
            // Optional here, unlike the colour in SpacesPerson, so a caller needs a fallback.
            std::optional<QString> color;
            template <class F>
            static void fields(F& f)
            {
                f("id", &Member::id);
                f("name", &Member::name);
                f("color", &Member::color);
            }
            bool operator==(const Member&) const = default;
        };
        struct Task {
            QString id;
            QString title;
            std::optional<QString> dueOn;
            QString href;
            QString workspaceId;
            std::optional<QString> tone;
            template <class F>
            static void fields(F& f)
            {
                f("id", &Task::id);
                f("title", &Task::title);
                f("dueOn", &Task::dueOn);
                f("href", &Task::href);
                f("workspaceId", &Task::workspaceId);
                f("tone", &Task::tone);
            }
            bool operator==(const Task&) const = default;
        };

        QString id;
        QString name;
        QString slug;
        QString brandColor;
        std::optional<QString> role;
        bool guest = false;
        // Plain texts rather than space records, so they give no separate id and name.
        QList<QString> spaces;
        // Sent as its own number, like `people` and `waiting`; none is derived from the lists, so
        // `people` need not equal `members.size()`.
        int projects = 0;
        int people = 0;
        // A number here, while SpacesLibrary has a list of records under the same key.
        int waiting = 0;
        std::optional<QString> lastActive;
        std::optional<QString> lastDone;
        bool clientSide = false;
        QList<Member> members;
        QList<Task> tasks;

        template <class F>
        static void fields(F& f)
        {
            f("id", &Org::id);
            f("name", &Org::name);
            f("slug", &Org::slug);
            f("brandColor", &Org::brandColor);
            f("role", &Org::role);
            f("guest", &Org::guest);
            f("spaces", &Org::spaces);
            f("projects", &Org::projects);
            f("people", &Org::people);
            f("waiting", &Org::waiting);
            f("lastActive", &Org::lastActive);
            f("lastDone", &Org::lastDone);
            f("clientSide", &Org::clientSide);
            f("members", &Org::members);
            f("tasks", &Org::tasks);
        }
        // Compares the lists in order too: the same members in another order make two Orgs
        // unequal.
        bool operator==(const Org&) const = default;
    };
    struct Invitation {
        QString id;
        QString orgName;
        // Check it is set before showing it; an invitation may name just the organisation.
        std::optional<QString> spaceName;
        QString role;
        std::optional<QString> invitedBy;
        QString expiresAt;
        template <class F>
        static void fields(F& f)
        {
            f("id", &Invitation::id);
            f("orgName", &Invitation::orgName);
            f("spaceName", &Invitation::spaceName);
            f("role", &Invitation::role);
            f("invitedBy", &Invitation::invitedBy);
            f("expiresAt", &Invitation::expiresAt);
        }
        bool operator==(const Invitation&) const = default;
    };

    QList<Org> orgs;
    QList<Invitation> invitations;
    QString today;

    template <class F>
    static void fields(F& f)
    {
        f("orgs", &SpacesOrganizationsPage::orgs);
        f("invitations", &SpacesOrganizationsPage::invitations);
        f("today", &SpacesOrganizationsPage::today);
    }
};
// Member and Task come before Org, which holds lists of both; keep this order when adding a nested
// record.
ORBRIN_RECORD_HASH(SpacesOrganizationsPage::Org::Member)
ORBRIN_RECORD_HASH(SpacesOrganizationsPage::Org::Task)
ORBRIN_RECORD_HASH(SpacesOrganizationsPage::Org)
ORBRIN_RECORD_HASH(SpacesOrganizationsPage::Invitation)
