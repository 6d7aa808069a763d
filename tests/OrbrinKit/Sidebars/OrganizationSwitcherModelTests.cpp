#include "OrbrinKit/Sidebars/OrganizationSwitcherModel.h"
#include "tests/OrbrinKit/Sidebars/FakeSidebarNavigation.h"

#include <gtest/gtest.h>

namespace {

class FakeSession final : public SidebarSession {
public:
    std::optional<QString> current;
    QStringList chosen;
    std::optional<QString> currentOrgId() const override { return current; }
    void chooseOrganization(const Organization& organization) override
    {
        chosen.append(organization.id);
        current = organization.id;
    }
    void signOut() override { }
};

Organization org(const char* id, std::optional<QString> parent = std::nullopt)
{
    Organization o;
    o.id = QString::fromLatin1(id);
    o.name = o.id.toUpper();
    o.parentId = std::move(parent);
    return o;
}

TEST(OrganizationSwitcherModel, ListsTopLevelWithClientsAndSwitches)
{
    Workplace workplace;
    workplace.account.orgs = {org("agency"), org("client", QStringLiteral("agency")), org("solo"),
                              org("orphan", QStringLiteral("missing")), org("nested", QStringLiteral("client"))};
    workplace.org = workplace.account.orgs[0];
    FakeSession session;
    session.current = QStringLiteral("agency");
    FakeSidebarNavigation navigation;
    OrganizationSwitcherModel switcher(workplace, &session, &navigation);

    QStringList shown;
    for (const auto& entry : switcher.entries())
        shown.append((entry.client ? QStringLiteral("  ") : QString()) + entry.organization.id + (entry.current ? QStringLiteral("*") : QString()));
    // A client of a client is neither top level nor listed.
    EXPECT_EQ(shown, (QStringList {"agency*", "  client", "solo", "orphan"}));

    switcher.switchTo(QStringLiteral("agency"));
    EXPECT_TRUE(session.chosen.isEmpty());
    EXPECT_EQ(navigation.switches, 0);
    switcher.switchTo(QStringLiteral("client"));
    EXPECT_EQ(session.chosen, QStringList {QStringLiteral("client")});
    EXPECT_EQ(navigation.switches, 1);
    switcher.switchTo(QStringLiteral("unknown"));
    EXPECT_EQ(navigation.switches, 1);
}

} // namespace
