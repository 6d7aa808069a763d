/*
 * Checks how an organisation's role, capabilities and modules, together with the account's spaces,
 * decide which settings sections and spaces a user gets. Small fake types stand in for the real
 * organisation and account; OrgSettingsAccess::make accepts them because it is generic over both.
 * The tests build the access object anew after each change, since it is a result computed from its
 * inputs.
 */
#include "OrbrinCore/Settings/OrgSettingsAccess.h"
#include "OrbrinCore/Records/Space.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

using S = OrgSettingsSection;

struct FakeCapabilities {
    bool staff = false;
    bool agencyTools = false;
    bool canFinances = false;
};

struct FakeOrganization {
    QString id = "org";
    std::optional<OrgRole> role = OrgRole::member;
    QList<QString> modules;
    QSet<QString> permissions;
    FakeCapabilities capabilities;
    std::optional<QString> parentId;
};

struct FakeAccount {
    QList<FakeOrganization> organizations;
    QList<Space> spaces;
    // Gives the organisation itself, then its direct children; grandchildren are not followed. The
    // id comes back even when the account lists no organisations, which the tests with an empty
    // account rely on.
    QList<QString> scope(const QString& orgId) const
    {
        QList<QString> out = {orgId};
        for (const auto& o : organizations)
            if (o.parentId == orgId)
                out.push_back(o.id);
        return out;
    }
};

Space space(QString id, QString orgId, SpaceKind kind, bool staff, QSet<QString> permissions)
{
    Space s;
    s.id = std::move(id);
    s.orgId = std::move(orgId);
    s.kind = kind;
    s.isStaff = staff;
    s.permissions = std::move(permissions);
    return s;
}

} // namespace

TEST(OrgSettingsAccess, SectionsByAccess)
{
    const FakeAccount none;
    FakeOrganization org;
    EXPECT_EQ(OrgSettingsAccess::make(org, none).sections(), (QList<S> {S::organization, S::calendar}));

    FakeAccount manager;
    // One space with member.manage is enough to open members and roles and to allow inviting, even
    // without being staff there. It does not grant editing of the organisation.
    manager.spaces = {space("s1", "org", SpaceKind::client, false, {"member.manage"})};
    const auto access = OrgSettingsAccess::make(org, manager);
    EXPECT_EQ(access.sections(), (QList<S> {S::organization, S::members, S::roles, S::calendar}));
    EXPECT_TRUE(access.canInvite());
    EXPECT_FALSE(access.canEdit);

    // The capability alone has no effect while the role is missing: agencyTools stays false and
    // the sections are those of a plain member.
    org.capabilities.agencyTools = true;
    org.role = std::nullopt;
    EXPECT_FALSE(OrgSettingsAccess::make(org, none).agencyTools);
    EXPECT_EQ(OrgSettingsAccess::make(org, none).sections(), (QList<S> {S::organization, S::calendar}));

    org.role = OrgRole::viewer;
    EXPECT_EQ(OrgSettingsAccess::make(org, none).sections().contains(S::integrations), false);
    org.capabilities.canFinances = true;
    // Module names are compared with case, so Invoicing does not open integrations, while
    // invoicing below does.
    org.modules = {"Invoicing"};
    EXPECT_FALSE(OrgSettingsAccess::make(org, none).sections().contains(S::integrations));
    org.modules = {"invoicing"};
    EXPECT_EQ(OrgSettingsAccess::make(org, none).sections(),
              (QList<S> {S::organization, S::modules, S::fields, S::templates, S::calendar, S::integrations}));
}

TEST(OrgSettingsAccess, SpaceListsFollowKindOrganisationAndStaff)
{
    FakeOrganization org;
    FakeOrganization child;
    child.id = "child";
    child.parentId = "org";
    FakeAccount account;
    account.organizations = {org, child};
    // Each space tests one rule. The personal one is left out of both lists despite its
    // permissions, notStaff fails for lack of staff, and other lies outside the organisation and
    // its children. That leaves own and childSpace.
    account.spaces = {
        space("personal", "org", SpaceKind::personal, true, {"member.manage", "task.create"}),
        space("own", "org", SpaceKind::internal, true, {"member.manage", "task.create"}),
        space("childSpace", "child", SpaceKind::client, true, {"member.manage", "task.create"}),
        space("notStaff", "org", SpaceKind::client, false, {"task.create"}),
        space("other", "elsewhere", SpaceKind::client, true, {"member.manage", "task.create"}),
    };
    const auto access = OrgSettingsAccess::make(org, account);
    // Inviting is limited to the organisation's own spaces, whereas tasks may also go into a
    // child's space.
    EXPECT_EQ(access.invitableSpaceIds, (QList<QString> {"own"}));
    EXPECT_EQ(access.taskSpaceIds, (QList<QString> {"own", "childSpace"}));
}

TEST(OrgSettingsAccess, OwnerOnlyForTheOwnerRole)
{
    OrgSettingsAccess access;
    for (const auto role : {OrgRole::admin, OrgRole::member, OrgRole::viewer}) {
        access.role = role;
        EXPECT_FALSE(access.isOwner());
    }
    access.role = std::nullopt;
    EXPECT_FALSE(access.isOwner());
    access.role = OrgRole::owner;
    EXPECT_TRUE(access.isOwner());
    // Section names are matched with case, so Members is no section.
    EXPECT_EQ(EnumText::from<OrgSettingsSection>(u"Members"), std::nullopt);
}
