/*
 * Filters, sorts and counts the people of an organisation and prepares the addresses of
 * invitations. The list functions take a loaded OrgSettingsPeople, keep the entries that fit the
 * filter and the query, and return sorted copies, so the loaded set stays as it was. Typed
 * invitation text goes through split, then merge, while isValid judges a single address and is not
 * called by either. The hashes at the end cover the same members as the comparisons.
 */
#include "OrbrinCore/Settings/OrgSettingsPeople.h"

#include "OrbrinCore/Base/Hashing.h"

#include "OrbrinCore/Base/Text.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace {

// Hands the hash functions a plain number. An absent date stays absent instead of turning into 0,
// which would be a real instant.
std::optional<double> seconds(const std::optional<Instant>& instant)
{
    if (!instant)
        return std::nullopt;
    return instant->secondsSince1970;
}

// An absent date counts as the most distant past.
bool laterActivity(const std::optional<Instant>& a, const std::optional<Instant>& b)
{
    // Has to come first: with both dates absent the answer must be false, since a sort needs
    // neither entry to precede the other. With only b absent, a comes first.
    if (!a)
        return false;
    return !b || *a > *b;
}

bool ascendingName(const QString& a, const QString& b)
{
    return Text::localizedStandardCompare(a, b) < 0;
}

// The member filter takes in viewers as well. A role text that is none of the four named here
// shows up under "all" and under no other filter.
bool admitsStaffRole(OrgSettingsPeopleFilter filter, const QString& role)
{
    switch (filter) {
    case OrgSettingsPeopleFilter::all:
        return true;
    case OrgSettingsPeopleFilter::owner:
        return role == QLatin1String("owner");
    case OrgSettingsPeopleFilter::admin:
        return role == QLatin1String("admin");
    case OrgSettingsPeopleFilter::member:
        return role == QLatin1String("member") || role == QLatin1String("viewer");
    case OrgSettingsPeopleFilter::guests:
        return false;
    }
    return false;
}

} // namespace

int OrgSettingsInvitation::daysLeft(Instant now) const
{
    // Without an expiry date the result is 0, the same as for an expired invitation.
    if (!expiresAt)
        return 0;
    // 86400 is the seconds of a day. With 90000 seconds left the quotient is about 1.04 and gives
    // 2 days; one hour left gives 1. A past expiry yields zero or less and ends as 0.
    const double days = std::ceil(expiresAt->secondsSince(now) / 86400.0);
    return days < 1 ? 0 : static_cast<int>(days);
}

int OrgSettingsPeople::guestPeople() const
{
    // The guest list has one entry per user and space, so the set drops repeated users. Entries
    // for u1 in two spaces and u2 in one make 2 people.
    QSet<QString> ids;
    for (const OrgSettingsGuest& g : guests)
        ids.insert(g.userId);
    return static_cast<int>(ids.size());
}

// Gives a copy of the role. An absent id, roles that were not loaded and an id without a match all
// look alike to the caller: empty.
std::optional<OrgSettingsCustomRole> OrgSettingsPeople::customRole(const std::optional<QString>& id) const
{
    if (!id || !customRoles)
        return std::nullopt;
    for (const OrgSettingsCustomRole& role : *customRoles)
        if (role.id == *id)
            return role;
    return std::nullopt;
}

namespace OrgSettingsInvite {

const QList<QString>& staffRoles()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. "owner" is not in the list, hence isStaffRole denies it.
    static const QList<QString> roles = {"admin", "member", "viewer"};
    return roles;
}

const QList<QString>& guestRoles()
{
    static const QList<QString> roles = {"client_admin", "client_member", "guest", "client_viewer"};
    return roles;
}

bool isValid(const QString& email)
{
    // Checks the shape only: exactly one @, something before it, and after it a dot with at least
    // one character on either side. Spaces, commas and semicolons are barred because split treats
    // them as separators.
    static const QRegularExpression pattern(QStringLiteral(R"(^[^\s@,;]+@[^\s@,;]+\.[^\s@,;]+$)"));
    // "$" would also accept a final line feed.
    return pattern.match(email).hasMatch() && !email.endsWith(QLatin1Char('\n'));
}

bool isStaffRole(const QString& role)
{
    return staffRoles().contains(role);
}

// Cuts at white space, commas and semicolons. Separators in a row leave empty pieces, which flush
// drops: "A, b;;c" gives "a", "b" and "c". Neither validity nor repetition is checked here.
QList<QString> split(const QString& text)
{
    QList<QString> out;
    QString piece;
    const auto flush = [&] {
        const QString address = piece.trimmed().toLower();
        if (!address.isEmpty())
            out.push_back(address);
        piece.clear();
    };
    for (const QChar c : text) {
        if (c.isSpace() || c == QLatin1Char(',') || c == QLatin1Char(';'))
            flush();
        else
            piece.append(c);
    }
    // The last piece has no separator behind it and would be lost without this call.
    flush();
    return out;
}

QList<QString> merge(const QList<QString>& emails, const QString& text)
{
    QList<QString> out = emails;
    // Looks in the growing list, so an address typed twice in the text is also added once. The
    // comparison is exact and split gives lower case, so the addresses passed in must be lower
    // case for a repetition to be noticed.
    for (const QString& address : split(text))
        if (!out.contains(address))
            out.push_back(address);
    // Cuts from the end, so the older addresses stay. With 48 in the list and 5 new ones, the
    // first 2 new ones are kept.
    if (out.size() > maxEmails)
        out.resize(maxEmails);
    return out;
}

// No address counts as one, so the result is at least 1. Three addresses with "guest" and 2 spaces
// give 6; with "admin" they give 3, whatever the spaces. A guest role with no space or one space
// counts each address once.
int count(int emails, const QString& role, int spaces)
{
    const int addresses = std::max(emails, 1);
    const int factor = (isStaffRole(role) || spaces < 2) ? 1 : spaces;
    return addresses * factor;
}

} // namespace OrgSettingsInvite

namespace OrgSettingsPeopleList {

// Lower ranks sort first. Unknown roles share rank 9 and so land behind the viewers, where
// staffOrder arranges them by name.
int roleRank(const QString& role)
{
    static const QHash<QString, int> ranks = {{"owner", 0}, {"admin", 1}, {"member", 2}, {"viewer", 3}};
    return ranks.value(role, 9);
}

// A blank query matches everyone. The name is compared in folded form, the email only without
// regard to case. A missing email counts as empty text and cannot contain the query.
bool matches(const QString& name, const std::optional<QString>& email, const QString& query)
{
    const QString q = query.trimmed();
    if (q.isEmpty())
        return true;
    if (Text::folded(name).contains(Text::folded(q)))
        return true;
    return email.value_or(QString()).contains(q, Qt::CaseInsensitive);
}

// Must stay a strict order, false for equal entries, because std::stable_sort relies on it. Equal
// roles are ordered by name.
bool staffOrder(const OrgSettingsMember& a, const OrgSettingsMember& b, OrgSettingsPeopleSort sort)
{
    switch (sort) {
    case OrgSettingsPeopleSort::active:
        return laterActivity(a.lastActiveAt, b.lastActiveAt);
    case OrgSettingsPeopleSort::role:
        if (roleRank(a.role) != roleRank(b.role))
            return roleRank(a.role) < roleRank(b.role);
        return ascendingName(a.name, b.name);
    case OrgSettingsPeopleSort::name:
        return ascendingName(a.name, b.name);
    }
    return false;
}

// Sorting by role has no order of its own for guests and falls back to the name.
bool guestOrder(const OrgSettingsGuest& a, const OrgSettingsGuest& b, OrgSettingsPeopleSort sort)
{
    if (sort == OrgSettingsPeopleSort::active)
        return laterActivity(a.lastActiveAt, b.lastActiveAt);
    return ascendingName(a.name, b.name);
}

QList<OrgSettingsMember> staff(const OrgSettingsPeople& people, OrgSettingsPeopleFilter filter, const QString& query,
                               OrgSettingsPeopleSort sort)
{
    QList<OrgSettingsMember> out;
    if (filter == OrgSettingsPeopleFilter::guests)
        return out;
    for (const OrgSettingsMember& m : people.staff)
        if (matches(m.name, m.email, query) && admitsStaffRole(filter, m.role))
            out.push_back(m);
    // Stable, so entries that compare equal, such as members without any activity date, keep their
    // loaded order.
    std::stable_sort(out.begin(), out.end(), [sort](const auto& a, const auto& b) { return staffOrder(a, b, sort); });
    return out;
}

QList<OrgSettingsGuest> guests(const OrgSettingsPeople& people, OrgSettingsPeopleFilter filter, const QString& query,
                               OrgSettingsPeopleSort sort)
{
    QList<OrgSettingsGuest> out;
    // The owner, admin and member filters concern staff alone, so they yield no guests.
    if (filter != OrgSettingsPeopleFilter::all && filter != OrgSettingsPeopleFilter::guests)
        return out;
    for (const OrgSettingsGuest& g : people.guests)
        if (matches(g.name, g.email, query))
            out.push_back(g);
    std::stable_sort(out.begin(), out.end(), [sort](const auto& a, const auto& b) { return guestOrder(a, b, sort); });
    return out;
}

// Invitations appear under "all" only, so even those to a guest are left out of the guests filter.
// The query is tested against the email alone, and the loaded order is kept.
QList<OrgSettingsInvitation> invites(const OrgSettingsPeople& people, OrgSettingsPeopleFilter filter,
                                     const QString& query)
{
    if (filter != OrgSettingsPeopleFilter::all)
        return {};
    const QString q = query.trimmed().toLower();
    if (q.isEmpty())
        return people.invites;
    QList<OrgSettingsInvitation> out;
    for (const OrgSettingsInvitation& invite : people.invites)
        if (invite.email.toLower().contains(q))
            out.push_back(invite);
    return out;
}

// Ignores the query and leaves out invitations. Guests count as people, so the number can be lower
// than the rows of guests(): 4 staff and 3 guest entries of 2 users give 6 for "all".
int count(const OrgSettingsPeople& people, OrgSettingsPeopleFilter filter)
{
    if (filter == OrgSettingsPeopleFilter::guests)
        return people.guestPeople();
    if (filter == OrgSettingsPeopleFilter::all)
        return static_cast<int>(people.staff.size()) + people.guestPeople();
    return static_cast<int>(std::count_if(people.staff.begin(), people.staff.end(),
                                          [filter](const OrgSettingsMember& m) { return admitsStaffRole(filter, m.role); }));
}

} // namespace OrgSettingsPeopleList


size_t qHash(const OrgSettingsMember& r, size_t seed)
{
    return Hashing::values(seed, r.userId, r.name, r.role, r.customRoleId, r.email, seconds(r.lastActiveAt), r.twoFactor,
                   r.avatarURL, r.avatarColor);
}
size_t qHash(const OrgSettingsGuest& r, size_t seed)
{
    return Hashing::values(seed, r.userId, r.workspaceId, r.workspaceName, r.name, r.role, r.email, seconds(r.lastActiveAt),
                   r.provider, r.avatarURL, r.avatarColor, r.manage);
}
size_t qHash(const OrgSettingsInvitation& r, size_t seed)
{
    return Hashing::values(seed, r.id, r.email, r.role, r.workspaceId, r.workspaceName, seconds(r.expiresAt), seconds(r.sentAt),
                   r.manage);
}
size_t qHash(const OrgSettingsPersonRef& r, size_t seed) { return Hashing::values(seed, r.userId, r.name, r.role); }
size_t qHash(const OrgSettingsPeople& r, size_t seed)
{
    return Hashing::values(seed, r.staff, r.guests, r.invites, r.customRoles, r.detailsAvailable);
}
