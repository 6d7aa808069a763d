/*
 * Carries a space's team, guests, invitations, access requests and guest rights as one answer. The
 * five nested records have JSON keys, equality and hashes; the page itself has keys alone. The
 * permission flags start false, so a page that was never filled offers nothing.
 */
#pragma once

#include "OrbrinCore/JSON/JSONCodec.h"
#include "OrbrinCore/JSON/RecordHash.h"

#include <QList>
#include <QString>

#include <optional>

// A space's people, invitations, access requests and guest policy.
struct SpacesPeoplePage {
    struct Member {
        QString id;
        QString name;
        QString color;
        std::optional<QString> role;
        std::optional<QString> title;
        // Marks the entry itself, whereas `me` on the page is a text; the same key has two types
        // at the two levels.
        bool me = false;
        // Three states: unset, false and true. Testing the optional itself asks only whether it is
        // set, so a set false would pass; use value_or(false) to treat unset as no.
        std::optional<bool> lead;
        template <class F>
        static void fields(F& f)
        {
            f("id", &Member::id);
            f("name", &Member::name);
            f("color", &Member::color);
            f("role", &Member::role);
            f("title", &Member::title);
            f("me", &Member::me);
            f("lead", &Member::lead);
        }
        bool operator==(const Member&) const = default;
    };
    struct Guest {
        QString id;
        QString name;
        QString color;
        // Plain text here, but optional in Member and Invite, so code shared by the three must
        // handle both.
        QString role;
        std::optional<QString> email;
        template <class F>
        static void fields(F& f)
        {
            f("id", &Guest::id);
            f("name", &Guest::name);
            f("color", &Guest::color);
            f("role", &Guest::role);
            f("email", &Guest::email);
        }
        bool operator==(const Guest&) const = default;
    };
    struct Invite {
        QString id;
        QString email;
        std::optional<QString> role;
        QString createdAt;
        template <class F>
        static void fields(F& f)
        {
            f("id", &Invite::id);
            f("email", &Invite::email);
            f("role", &Invite::role);
            f("createdAt", &Invite::createdAt);
        }
        bool operator==(const Invite&) const = default;
    };
    // A request to be let into the space or to one of its items.
    struct Request {
        QString id;
        // The person who asks; `id` is the request's own, so the two must not be swapped.
        QString userId;
        QString name;
        QString color;
        std::optional<QString> item;
        std::optional<QString> message;
        QString at;
        template <class F>
        static void fields(F& f)
        {
            f("id", &Request::id);
            f("userId", &Request::userId);
            f("name", &Request::name);
            f("color", &Request::color);
            f("item", &Request::item);
            f("message", &Request::message);
            f("at", &Request::at);
        }
        bool operator==(const Request&) const = default;
    };
    // What guests may do in the space.
    struct Rights {
        // These start false, so a default Rights looks the same as one with each right switched
        // off.
        bool post = false;
        bool upload = false;
        bool invite = false;
        template <class F>
        static void fields(F& f)
        {
            f("post", &Rights::post);
            f("upload", &Rights::upload);
            f("invite", &Rights::invite);
        }
        bool operator==(const Rights&) const = default;
    };

    QList<Member> team;
    QList<Guest> guests;
    QList<Invite> invites;
    bool canManage = false;
    bool canInvite = false;
    QList<Request> requests;
    Rights rights;
    // A separate flag, since the values in `rights` cannot show whether they were filled in;
    // nothing here ties the two together.
    bool rightsReady = false;
    QString me;

    template <class F>
    static void fields(F& f)
    {
        f("team", &SpacesPeoplePage::team);
        f("guests", &SpacesPeoplePage::guests);
        f("invites", &SpacesPeoplePage::invites);
        f("canManage", &SpacesPeoplePage::canManage);
        f("canInvite", &SpacesPeoplePage::canInvite);
        f("requests", &SpacesPeoplePage::requests);
        f("rights", &SpacesPeoplePage::rights);
        f("rightsReady", &SpacesPeoplePage::rightsReady);
        f("me", &SpacesPeoplePage::me);
    }
};
ORBRIN_RECORD_HASH(SpacesPeoplePage::Member)
ORBRIN_RECORD_HASH(SpacesPeoplePage::Guest)
ORBRIN_RECORD_HASH(SpacesPeoplePage::Invite)
ORBRIN_RECORD_HASH(SpacesPeoplePage::Request)
ORBRIN_RECORD_HASH(SpacesPeoplePage::Rights)
