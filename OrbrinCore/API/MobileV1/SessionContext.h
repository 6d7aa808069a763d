/*
 * Describes two calls, each as a struct that holds its path, a retry flag and nested Request and
 * Response records. Code written against that common shape can take either struct as a template
 * argument and reach its parts by the same names. The nested records list their keys in fields()
 * and compare by value, so two answers can be checked for a difference with one comparison. Both
 * requests are empty, and the data flows only from the answer into these records.
 */
#pragma once

// The session context of the signed-in person and the summary of their
// organisations: what the account is built from before the main window opens,
// and the lanes of the personal organisations page.

#include "OrbrinCore/JSON/JSONCodec.h"
#include "OrbrinCore/Records/Organization.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace MobileV1 {

// The struct is never filled itself; it serves as a named group of constants and types. Its static
// constexpr members are implicitly inline, so the header can be included in many source files.
struct SessionContext {
    static constexpr const char* path = "session/context";
    static constexpr bool retryable = true;

    // Encodes as the empty object.
    struct Request {
        // The visitor is unnamed because there is no key to hand it. The function still has to
        // exist so that Request offers the same interface as the other records.
        template <class F>
        static void fields(F&)
        {
        }
        // With no members to compare, two requests are equal in each case.
        bool operator==(const Request&) const = default;
    };

    // The optional members tell a value that was not given from one that is empty or 0. weekStart
    // and skipWeekends are plain, so their defaults of 0 and false cannot be told from values that
    // were sent.
    struct Profile {
        std::optional<QString> fullName;
        QString avatarColor;
        std::optional<QString> avatarPath;
        std::optional<QString> jobTitle;
        QString locale;
        QString timezone;
        std::optional<QString> salutation;
        std::optional<QString> accent;
        qint64 weekStart = 0;
        std::optional<QString> dateFormat;
        bool skipWeekends = false;
        // Unset and 0 are different here, so test for a value before using either end of the
        // workday.
        std::optional<qint64> workdayStarts;
        std::optional<qint64> workdayEnds;

        template <class F>
        static void fields(F& f)
        {
            f("fullName", &Profile::fullName);
            f("avatarColor", &Profile::avatarColor);
            f("avatarPath", &Profile::avatarPath);
            f("jobTitle", &Profile::jobTitle);
            f("locale", &Profile::locale);
            f("timezone", &Profile::timezone);
            f("salutation", &Profile::salutation);
            f("accent", &Profile::accent);
            f("weekStart", &Profile::weekStart);
            f("dateFormat", &Profile::dateFormat);
            f("skipWeekends", &Profile::skipWeekends);
            f("workdayStarts", &Profile::workdayStarts);
            f("workdayEnds", &Profile::workdayEnds);
        }
        bool operator==(const Profile&) const = default;
    };

    // The same wire forms as the organisation records' own.
    using Capabilities = OrgCapabilities;
    using App = OrgNavigation::App;
    using Navigation = OrgNavigation;

    // One organisation as the signed-in person sees it. An unset parentId or role differs from an
    // empty string, so test the optional and not just the text.
    struct Org {
        QString id;
        QString name;
        QString slug;
        QString brandColor;
        std::optional<QString> logoPath;
        std::optional<QString> parentId;
        std::optional<QString> role;
        bool agency = false;
        QStringList modules;
        QStringList permissions;
        // Both types are aliases from Organization.h. A change to their keys there changes this
        // answer as well, and both must stay comparable for the equality below to work.
        Capabilities capabilities;
        Navigation navigation;

        template <class F>
        static void fields(F& f)
        {
            f("id", &Org::id);
            f("name", &Org::name);
            f("slug", &Org::slug);
            f("brandColor", &Org::brandColor);
            f("logoPath", &Org::logoPath);
            f("parentId", &Org::parentId);
            f("role", &Org::role);
            f("agency", &Org::agency);
            f("modules", &Org::modules);
            f("permissions", &Org::permissions);
            f("capabilities", &Org::capabilities);
            f("navigation", &Org::navigation);
        }
        bool operator==(const Org&) const = default;
    };

    // Spaces are not nested inside Org: each one carries its orgId, and the reader has to match
    // that against Org::id. The space's permissions are a list of their own, apart from the
    // organisation's.
    struct Space {
        QString id;
        QString orgId;
        QString name;
        QString slug;
        QString kind;
        QStringList roles;
        bool isStaff = false;
        std::optional<QString> color;
        std::optional<QString> icon;
        bool archived = false;
        QStringList permissions;

        template <class F>
        static void fields(F& f)
        {
            f("id", &Space::id);
            f("orgId", &Space::orgId);
            f("name", &Space::name);
            f("slug", &Space::slug);
            f("kind", &Space::kind);
            f("roles", &Space::roles);
            f("isStaff", &Space::isStaff);
            f("color", &Space::color);
            f("icon", &Space::icon);
            f("archived", &Space::archived);
            f("permissions", &Space::permissions);
        }
        bool operator==(const Space&) const = default;
    };

    // orgs and spaces are two flat lists side by side. Nothing here checks that each space's orgId
    // occurs among the orgs.
    struct Response {
        bool ok = false;
        QString userId;
        std::optional<QString> email;
        Profile profile;
        QList<Org> orgs;
        QList<Space> spaces;
        QString readAt;

        template <class F>
        static void fields(F& f)
        {
            f("ok", &Response::ok);
            f("userId", &Response::userId);
            f("email", &Response::email);
            f("profile", &Response::profile);
            f("orgs", &Response::orgs);
            f("spaces", &Response::spaces);
            f("readAt", &Response::readAt);
        }
        // readAt takes part in the comparison, so two answers with the same content but different
        // readAt values are unequal.
        bool operator==(const Response&) const = default;
    };
};

// Follows the same shape as SessionContext, with its own path and its own Request and Response
// types.
struct PersonalOrganizations {
    static constexpr const char* path = "personal/organizations";
    static constexpr bool retryable = true;

    // Encodes as the empty object.
    struct Request {
        template <class F>
        static void fields(F&)
        {
        }
        bool operator==(const Request&) const = default;
    };

    // Each task names its workspace by id only. dueOn is text and may be unset, so a task without
    // a due day has to be handled when sorting or grouping.
    struct WaitingTask {
        QString id;
        qint64 seq = 0;
        QString title;
        std::optional<QString> dueOn;
        QString workspaceId;

        template <class F>
        static void fields(F& f)
        {
            f("id", &WaitingTask::id);
            f("seq", &WaitingTask::seq);
            f("title", &WaitingTask::title);
            f("dueOn", &WaitingTask::dueOn);
            f("workspaceId", &WaitingTask::workspaceId);
        }
        bool operator==(const WaitingTask&) const = default;
    };

    // color is optional, so whoever shows a member needs a fallback for it.
    struct Member {
        QString id;
        QString name;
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

    // The counts are stored values, not derived from the lists: waiting need not equal the size of
    // tasks, nor people that of members. Use the number for a total and the list only for the
    // entries it holds.
    struct PersonalOrg {
        QString id;
        QString name;
        QString slug;
        QStringList spaces;
        qint64 projects = 0;
        qint64 people = 0;
        qint64 waiting = 0;
        QList<WaitingTask> tasks;
        std::optional<QString> lastActive;
        std::optional<QString> lastDone;
        bool clientSide = false;
        QList<Member> members;

        template <class F>
        static void fields(F& f)
        {
            f("id", &PersonalOrg::id);
            f("name", &PersonalOrg::name);
            f("slug", &PersonalOrg::slug);
            f("spaces", &PersonalOrg::spaces);
            f("projects", &PersonalOrg::projects);
            f("people", &PersonalOrg::people);
            f("waiting", &PersonalOrg::waiting);
            f("tasks", &PersonalOrg::tasks);
            f("lastActive", &PersonalOrg::lastActive);
            f("lastDone", &PersonalOrg::lastDone);
            f("clientSide", &PersonalOrg::clientSide);
            f("members", &PersonalOrg::members);
        }
        bool operator==(const PersonalOrg&) const = default;
    };

    // today is the day as text from the answer, not read from the device's clock.
    struct Response {
        bool ok = false;
        QString today;
        QList<PersonalOrg> orgs;

        template <class F>
        static void fields(F& f)
        {
            f("ok", &Response::ok);
            f("today", &Response::today);
            f("orgs", &Response::orgs);
        }
        bool operator==(const Response&) const = default;
    };
};

} // namespace MobileV1
