#pragma once

#include "OrbrinCore/Base/Instant.h"
#include "OrbrinCore/JSON/EnumText.h"
#include "OrbrinCore/JSON/JSONCodec.h"
#include "OrbrinCore/JSON/RecordHash.h"
#include "OrbrinCore/Settings/OrgSettingsRoles.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>

// Roles stay the server's texts, so that an unknown role survives.
struct OrgSettingsMember {
    QString userId;
    QString name;
    QString role;
    std::optional<QString> customRoleId;
    std::optional<QString> email;
    std::optional<Instant> lastActiveAt;
    std::optional<bool> twoFactor;
    std::optional<QString> avatarURL;
    std::optional<QString> avatarColor;

    const QString& id() const { return userId; }
    bool operator==(const OrgSettingsMember&) const = default;
};

// A guest's access to one space.
struct OrgSettingsGuest {
    QString userId;
    QString workspaceId;
    std::optional<QString> workspaceName;
    QString name;
    QString role;
    std::optional<QString> email;
    std::optional<Instant> lastActiveAt;
    std::optional<QString> provider;
    std::optional<QString> avatarURL;
    std::optional<QString> avatarColor;
    bool manage = false;

    // The user and the space: one person is a guest once per space.
    QString id() const { return userId + QLatin1Char(':') + workspaceId; }
    bool operator==(const OrgSettingsGuest&) const = default;
};

struct OrgSettingsInvitation {
    QString id;
    QString email;
    QString role;
    std::optional<QString> workspaceId;
    std::optional<QString> workspaceName;
    std::optional<Instant> expiresAt;
    std::optional<Instant> sentAt;
    bool manage = false;

    // Whole days until expiry, rounded up; never below 0.
    int daysLeft(Instant now) const;
    bool isGuest() const { return workspaceId.has_value(); }
    bool operator==(const OrgSettingsInvitation&) const = default;
};

struct OrgSettingsPersonRef {
    QString userId;
    QString name;
    QString role;
    const QString& id() const { return userId; }
    bool operator==(const OrgSettingsPersonRef&) const = default;
};

// One loaded set of an organisation's people.
struct OrgSettingsPeople {
    QList<OrgSettingsMember> staff;
    QList<OrgSettingsGuest> guests;
    QList<OrgSettingsInvitation> invites;
    std::optional<QList<OrgSettingsCustomRole>> customRoles;
    bool detailsAvailable = false;

    // Distinct guest users.
    int guestPeople() const;
    std::optional<OrgSettingsCustomRole> customRole(const std::optional<QString>& id) const;
    bool operator==(const OrgSettingsPeople&) const = default;
};

// Invitation roles, addresses and counts.
namespace OrgSettingsInvite {

inline constexpr int maxEmails = 50;

const QList<QString>& staffRoles();
const QList<QString>& guestRoles();
// One address an invitation can be sent to; nothing is trimmed here.
bool isValid(const QString& email);
bool isStaffRole(const QString& role);
// The addresses of a typed text, trimmed and lower-cased, in order.
QList<QString> split(const QString& text);
// The list with the text's new addresses appended, at most `maxEmails`.
QList<QString> merge(const QList<QString>& emails, const QString& text);
// Invitations a send creates: per address once to the staff, or once per
// chosen space as a guest.
int count(int emails, const QString& role, int spaces);

} // namespace OrgSettingsInvite

enum class OrgSettingsPeopleFilter { all, owner, admin, member, guests };

constexpr auto enumTexts(OrgSettingsPeopleFilter)
{
    using F = OrgSettingsPeopleFilter;
    return std::to_array<EnumEntry<F>>(
        {{F::all, "all"}, {F::owner, "owner"}, {F::admin, "admin"}, {F::member, "member"}, {F::guests, "guests"}});
}

enum class OrgSettingsPeopleSort { active, name, role };

constexpr auto enumTexts(OrgSettingsPeopleSort)
{
    using S = OrgSettingsPeopleSort;
    return std::to_array<EnumEntry<S>>({{S::active, "active"}, {S::name, "name"}, {S::role, "role"}});
}

// The members pane's sections and counts.
namespace OrgSettingsPeopleList {

// "owner" 0, "admin" 1, "member" 2, "viewer" 3, anything else 9.
int roleRank(const QString& role);
bool matches(const QString& name, const std::optional<QString>& email, const QString& query);
QList<OrgSettingsMember> staff(const OrgSettingsPeople& people, OrgSettingsPeopleFilter filter, const QString& query,
                               OrgSettingsPeopleSort sort);
QList<OrgSettingsGuest> guests(const OrgSettingsPeople& people, OrgSettingsPeopleFilter filter, const QString& query,
                               OrgSettingsPeopleSort sort);
QList<OrgSettingsInvitation> invites(const OrgSettingsPeople& people, OrgSettingsPeopleFilter filter,
                                     const QString& query);
int count(const OrgSettingsPeople& people, OrgSettingsPeopleFilter filter);
bool staffOrder(const OrgSettingsMember& a, const OrgSettingsMember& b, OrgSettingsPeopleSort sort);
bool guestOrder(const OrgSettingsGuest& a, const OrgSettingsGuest& b, OrgSettingsPeopleSort sort);

} // namespace OrgSettingsPeopleList

// The server's answer to an invitation send.
struct OrgSettingsInviteResult {
    struct Link {
        QString email;
        QString url;
        template <class F>
        static void fields(F& f)
        {
            f("email", &Link::email);
            f("url", &Link::url);
        }
        bool operator==(const Link&) const = default;
    };

    int sent = 0;
    int emailed = 0;
    QList<QString> failed;
    QList<Link> links;

    template <class F>
    static void fields(F& f)
    {
        f("sent", &OrgSettingsInviteResult::sent);
        f("emailed", &OrgSettingsInviteResult::emailed);
        f("failed", &OrgSettingsInviteResult::failed);
        f("links", &OrgSettingsInviteResult::links);
    }
    bool operator==(const OrgSettingsInviteResult&) const = default;
};
ORBRIN_RECORD_HASH(OrgSettingsInviteResult::Link)
ORBRIN_RECORD_HASH(OrgSettingsInviteResult)

size_t qHash(const OrgSettingsMember& r, size_t seed = 0);
size_t qHash(const OrgSettingsGuest& r, size_t seed = 0);
size_t qHash(const OrgSettingsInvitation& r, size_t seed = 0);
size_t qHash(const OrgSettingsPersonRef& r, size_t seed = 0);
size_t qHash(const OrgSettingsPeople& r, size_t seed = 0);
