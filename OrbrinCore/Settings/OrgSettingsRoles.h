/*
 * Models the permissions of an organisation as a matrix. Rows are permissions gathered in groups;
 * each column belongs to one role and stores permission keys in sets, so a cell is answered by
 * looking up the column and then the key. A custom role is both a record with a bare id and a
 * column with a prefixed key. A switched cell travels as an OrgSettingsRoleGrant.
 */
#pragma once

#include "OrbrinCore/JSON/EnumText.h"
#include "OrbrinCore/JSON/JSONCodec.h"
#include "OrbrinCore/Base/Hashing.h"
#include "OrbrinCore/JSON/RecordHash.h"

#include <QList>
#include <QSet>
#include <QString>

#include <array>
#include <optional>

enum class OrgSettingsPermissionGroup { organization, spaces, tasks, docs, chat, calendar, time, reports };

// Found by the type of its argument, whose value is not used. A new group needs its entry here
// too, as the array simply takes the length of what is listed.
constexpr auto enumTexts(OrgSettingsPermissionGroup)
{
    using G = OrgSettingsPermissionGroup;
    return std::to_array<EnumEntry<G>>({{G::organization, "organization"}, {G::spaces, "spaces"}, {G::tasks, "tasks"},
                                        {G::docs, "docs"}, {G::chat, "chat"}, {G::calendar, "calendar"},
                                        {G::time, "time"}, {G::reports, "reports"}});
}

struct OrgSettingsPermission {
    QString key;
    OrgSettingsPermissionGroup group = OrgSettingsPermissionGroup::organization;
    bool orgScope = false;
    bool operator==(const OrgSettingsPermission&) const = default;
};

inline size_t qHash(const OrgSettingsPermission& p, size_t seed = 0)
{
    return qHashMulti(seed, p.key, EnumText::raw(p.group), p.orgScope);
}

// Holds the bare id, without the "custom:" prefix. Use key() when looking the role up in the
// matrix, because the columns are searched by the full key.
struct OrgSettingsCustomRole {
    QString id;
    QString name;
    std::optional<QString> description;
    int people = 0;

    // The role's column key, "custom:" and the id.
    QString key() const;
    bool operator==(const OrgSettingsCustomRole&) const = default;
};

inline size_t qHash(const OrgSettingsCustomRole& r, size_t seed = 0)
{
    return Hashing::values(seed, r.id, r.name, r.description, r.people);
}

namespace OrgSettingsRoles {
QString customKey(const QString& id);
}

// The roles matrix: permission rows by group, one column per role.
struct OrgSettingsRolesPage {
    // Has no comparison of its own, so the page's operator== cannot be defaulted and is written by
    // hand. A new member of the page must be added there, or changes to it go unnoticed.
    struct Group {
        OrgSettingsPermissionGroup group = OrgSettingsPermissionGroup::organization;
        QList<OrgSettingsPermission> permissions;
    };
    // One role's side of the matrix. The name is optional, and custom() turns a missing one into
    // empty text.
    struct Column {
        QString key;
        std::optional<QString> name;
        std::optional<QString> description;
        int people = 0;
        bool editable = false;
        // Permission keys, as in `excluded`. The two sets are independent: holds() reads this one
        // and applies() the other, and nothing here stops a key from being in both. As sets they
        // compare without regard to order.
        QSet<QString> holds;
        QSet<QString> excluded;
        bool operator==(const Column&) const = default;
    };

    bool tunable = false;
    bool tuned = false;
    QList<Group> groups;
    QList<Column> columns;

    std::optional<Column> column(const QString& role) const;
    bool holds(const QString& role, const QString& permission) const;
    bool applies(const QString& role, const QString& permission) const;
    bool editable(const QString& role) const;
    int owners() const;
    int admins() const;
    int members() const;
    int guests() const;
    QList<OrgSettingsCustomRole> custom() const;

    // Groups compare by their permission lists only.
    bool operator==(const OrgSettingsRolesPage& other) const;
};

// Covers the same members as the column's defaulted comparison. It must not take in anything the
// comparison ignores, or equal columns could hash differently.
inline size_t qHash(const OrgSettingsRolesPage::Column& c, size_t seed = 0)
{
    return Hashing::values(seed, c.key, c.name, c.description, c.people, c.editable, c.holds, c.excluded);
}

// Hashes `tunable` and the columns.
size_t qHash(const OrgSettingsRolesPage& page, size_t seed = 0);

// One switched cell of the matrix, sent to the server.
struct OrgSettingsRoleGrant {
    QString role;
    QString permission;
    bool granted = false;

    // Calls the visitor once per field with the JSON name and a member pointer, so whatever is
    // passed in learns the record's layout from this one place. A new member that is not listed
    // here is compared but stays unknown to the visitor.
    template <class F>
    static void fields(F& f)
    {
        f("role", &OrgSettingsRoleGrant::role);
        f("permission", &OrgSettingsRoleGrant::permission);
        f("granted", &OrgSettingsRoleGrant::granted);
    }
    bool operator==(const OrgSettingsRoleGrant&) const = default;
};
ORBRIN_RECORD_HASH(OrgSettingsRoleGrant)
