/*
 * Answers questions about a signed-in person's profile, organisations and spaces from the lists
 * the account already holds. Lookups are linear scans that return a copy of the first match, or
 * nullopt. The family and time-tracking queries build on them and follow the parent link between
 * organisations.
 */
#include "OrbrinCore/Records/Account.h"

#include "OrbrinCore/Base/Text.h"
#include "OrbrinCore/Identity/Pictures.h"

#include <QSet>

// Gives nullopt both without a name and when the name contains no words.
std::optional<QString> Profile::firstName() const
{
    if (!fullName)
        return std::nullopt;
    const QStringList words = Text::words(*fullName);
    if (words.isEmpty())
        return std::nullopt;
    return words.first();
}

std::optional<QUrl> Profile::avatarURL(const QUrl& base) const
{
    return Pictures::url(avatarPath, base);
}

size_t qHash(const Profile& p, size_t seed)
{
    return Hashing::values(seed, p.fullName, p.avatarColor, p.avatarPath, p.jobTitle, p.salutation, p.locale,
                           p.timezone, p.accent, p.weekStart, p.dateFormat, p.skipWeekends, p.workingHours);
}

std::optional<Organization> Account::org(const QString& id) const
{
    for (const auto& o : orgs)
        if (o.id == id)
            return o;
    return std::nullopt;
}

std::optional<Organization> Account::orgBySlug(const QString& slug) const
{
    for (const auto& o : orgs)
        if (o.slug == slug)
            return o;
    return std::nullopt;
}

std::optional<Space> Account::space(const QString& id) const
{
    for (const auto& s : spaces)
        if (s.id == id)
            return s;
    return std::nullopt;
}

// The given id comes first, without a check that the account knows it. Only direct children
// follow, not their own children.
QStringList Account::orgFamilyIds(const QString& orgId) const
{
    QStringList ids {orgId};
    for (const auto& o : orgs)
        if (o.parentId == orgId)
            ids.push_back(o.id);
    return ids;
}

QList<Space> Account::familySpaces(const QString& orgId) const
{
    const QStringList ids = orgFamilyIds(orgId);
    const QSet<QString> family(ids.begin(), ids.end());
    QList<Space> out;
    for (const auto& s : spaces)
        if (family.contains(s.orgId))
            out.push_back(s);
    return out;
}

// The parent organisation decides if the account lists it; otherwise the space's own organisation
// does. A child with the module is therefore still off under a listed parent without it.
bool Account::timeTrackingEnabled(const Space& s) const
{
    if (!s.isStaff || s.kind == SpaceKind::personal)
        return false;
    const auto own = org(s.orgId);
    if (!own)
        return false;
    std::optional<Organization> deciding = own;
    if (own->parentId)
        if (auto parent = org(*own->parentId))
            deciding = parent;
    return deciding->hasModule(QStringLiteral("time"));
}

QTimeZone Account::timeZone() const
{
    const QByteArray id = profile.timezone.toUtf8();
    // The id is checked first, so an empty or unknown zone ends at the fixed fallback below.
    if (!id.isEmpty() && QTimeZone::isTimeZoneIdAvailable(id)) {
        const QTimeZone zone(id);
        if (zone.isValid())
            return zone;
    }
    return QTimeZone(QByteArrayLiteral("Europe/Prague"));
}

bool Account::isDemo() const
{
    if (!email)
        return false;
    // The "@" makes the whole domain match, not just its ending. Only the address is lower-cased,
    // so the constant must be lower case.
    return email->toLower().endsWith(QLatin1Char('@') + QLatin1String(demoEmailDomain));
}

size_t qHash(const Account& a, size_t seed)
{
    return Hashing::values(seed, a.userId, a.email, a.profile, a.orgs, a.spaces);
}
