/*
 * Answers questions about the roles matrix by looking up a role's column by key. The tests for a
 * permission and the people counts all go through column(), and each decides for itself what a
 * missing column means. Custom roles are read back from the columns whose key carries the
 * "custom:" prefix.
 */
#include "OrbrinCore/Settings/OrgSettingsRoles.h"

#include "OrbrinCore/Base/Hashing.h"

namespace OrgSettingsRoles {

QString customKey(const QString& id)
{
    return QStringLiteral("custom:") + id;
}

} // namespace OrgSettingsRoles

QString OrgSettingsCustomRole::key() const
{
    return OrgSettingsRoles::customKey(id);
}

// Returns a copy of the first column with this key, or empty for an unknown role.
std::optional<OrgSettingsRolesPage::Column> OrgSettingsRolesPage::column(const QString& role) const
{
    for (const Column& c : columns)
        if (c.key == role)
            return c;
    return std::nullopt;
}

bool OrgSettingsRolesPage::holds(const QString& role, const QString& permission) const
{
    const auto c = column(role);
    return c && c->holds.contains(permission);
}

// An unknown role gives true here but false in holds and editable: a permission applies unless a
// column excludes it.
bool OrgSettingsRolesPage::applies(const QString& role, const QString& permission) const
{
    const auto c = column(role);
    return !c || !c->excluded.contains(permission);
}

bool OrgSettingsRolesPage::editable(const QString& role) const
{
    const auto c = column(role);
    return c && c->editable;
}

namespace {

// A role without a column counts 0 people.
int peopleOf(const OrgSettingsRolesPage& page, const char* key)
{
    const auto c = page.column(QString::fromLatin1(key));
    return c ? c->people : 0;
}

} // namespace

int OrgSettingsRolesPage::owners() const { return peopleOf(*this, "owner"); }
int OrgSettingsRolesPage::admins() const { return peopleOf(*this, "admin"); }
int OrgSettingsRolesPage::members() const { return peopleOf(*this, "member"); }
int OrgSettingsRolesPage::guests() const { return peopleOf(*this, "client_member"); }

QList<OrgSettingsCustomRole> OrgSettingsRolesPage::custom() const
{
    QList<OrgSettingsCustomRole> out;
    // The 7 is the length of "custom:", so "custom:ab" gives the id "ab", and key() on the result
    // restores the column key. A change of the prefix must be made here as well as in customKey.
    for (const Column& c : columns)
        if (c.key.startsWith(QLatin1String("custom:")))
            out.push_back({c.key.mid(7), c.name.value_or(QString()), c.description, c.people});
    return out;
}

bool OrgSettingsRolesPage::operator==(const OrgSettingsRolesPage& other) const
{
    // The equal group counts checked here let the loop index both lists.
    if (tunable != other.tunable || tuned != other.tuned || columns != other.columns || groups.size() != other.groups.size())
        return false;
    for (qsizetype i = 0; i < groups.size(); ++i)
        if (groups[i].permissions != other.groups[i].permissions)
            return false;
    return true;
}

size_t qHash(const OrgSettingsRolesPage& page, size_t seed)
{
    // Leaves out `tuned` and the groups. That is allowed, since equal pages still hash alike;
    // pages differing only there share a hash and are told apart by the comparison.
    return Hashing::values(seed, page.tunable, page.columns);
}
