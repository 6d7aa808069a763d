/*
 * Checks how people, roles and invitations of an organization are looked up, counted, filtered and
 * sorted, and how their JSON is decoded. Small builders create members and guests, and people()
 * combines them into one fresh data set per call, so a test can't disturb another. The list tests
 * turn the returned rows into names and compare them in order. Several expected numbers depend on
 * exactly who is in that data set, so adding a person there means recounting them.
 */
#include "OrbrinCore/Settings/OrgSettingsPeople.h"
#include "OrbrinCore/Settings/OrgSettingsRoles.h"

#include <gtest/gtest.h>

namespace {

using Filter = OrgSettingsPeopleFilter;
using Sort = OrgSettingsPeopleSort;

// The name doubles as user id, and it must be copied into userId before it is moved into m.name.
// Without an active time lastActiveAt stays unset, which the activity sort relies on.
OrgSettingsMember member(QString name, QString role, std::optional<double> active = std::nullopt,
                         std::optional<QString> email = std::nullopt)
{
    OrgSettingsMember m;
    m.userId = name;
    m.name = std::move(name);
    m.role = std::move(role);
    m.email = std::move(email);
    if (active)
        m.lastActiveAt = Instant::fromSeconds(*active);
    return m;
}

// User and workspace are separate arguments so that one person can be a guest in two workspaces.
OrgSettingsGuest guest(QString user, QString space, QString name)
{
    OrgSettingsGuest g;
    g.userId = std::move(user);
    g.workspaceId = std::move(space);
    g.name = std::move(name);
    g.role = "guest";
    return g;
}

template <class T>
QStringList names(const QList<T>& list)
{
    QStringList out;
    for (const auto& p : list)
        out << p.name;
    return out;
}

// Six staff, three guest rows for two persons (Gina is in s1 and s2) and one invitation with a
// mixed-case address. Max has a role outside the usual ones, and Ann and Čeněk have no activity
// time; the sorts below need these cases.
OrgSettingsPeople people()
{
    OrgSettingsPeople p;
    p.staff = {member("Zoe", "member", 100), member("Ann", "owner"), member("Bob", "admin", 300), member("Eva", "viewer", 200),
               member("Čeněk", "admin", std::nullopt, "cenek@example.com"), member("Max", "auditor", 50)};
    p.guests = {guest("g1", "s1", "Gina"), guest("g1", "s2", "Gina"), guest("g2", "s1", "Alf")};
    OrgSettingsInvitation invite;
    invite.id = "i1";
    invite.email = "New@Example.com";
    invite.role = "member";
    p.invites = {invite};
    return p;
}

} // namespace

TEST(OrgSettingsRoles, MatrixLookups)
{
    OrgSettingsRolesPage page;
    // The first list of a column holds granted permissions, the second those that do not apply to
    // the role. The last column has a key with nothing after the prefix.
    page.columns = {{"owner", std::nullopt, std::nullopt, 2, false, {"task.create"}, {}},
                    {"custom:r1", std::nullopt, "D", 4, true, {}, {"org.settings"}},
                    {"custom:", "Empty", std::nullopt, 0, true, {}, {}}};
    EXPECT_TRUE(page.holds("owner", "task.create"));
    EXPECT_FALSE(page.holds("nobody", "task.create"));
    // A role without a column holds nothing and can't be edited, yet a permission counts as
    // applying to it, since no column rules it out.
    EXPECT_TRUE(page.applies("nobody", "org.settings"));
    EXPECT_FALSE(page.applies("custom:r1", "org.settings"));
    EXPECT_FALSE(page.editable("nobody"));
    EXPECT_TRUE(page.editable("custom:r1"));
    EXPECT_EQ(page.owners(), 2);
    // Without a guest column the count is 0 and not an error.
    EXPECT_EQ(page.guests(), 0);
    const auto custom = page.custom();
    ASSERT_EQ(custom.size(), 2);
    // The id is the column key without "custom:", and key() puts the prefix back. A missing name
    // turns into an empty string, and the column with the bare prefix is kept with an empty id.
    EXPECT_EQ(custom[0], (OrgSettingsCustomRole {"r1", "", "D", 4}));
    EXPECT_EQ(custom[0].key(), QStringLiteral("custom:r1"));
    EXPECT_EQ(custom[1].id, QString());

    auto other = page;
    // The pages differ only in the kind of the outer group and still compare equal, while a change
    // to tuned makes them unequal.
    page.groups = {{OrgSettingsPermissionGroup::tasks, {{"task.create", OrgSettingsPermissionGroup::tasks, false}}}};
    other.groups = {{OrgSettingsPermissionGroup::docs, {{"task.create", OrgSettingsPermissionGroup::tasks, false}}}};
    EXPECT_EQ(page, other);
    other.tuned = true;
    EXPECT_NE(page, other);
}

TEST(OrgSettingsRoles, GrantCoding)
{
    EXPECT_EQ(JSONCodec::decode<OrgSettingsRoleGrant>(R"({"role":"admin","permission":"task.create","granted":true})"),
              (OrgSettingsRoleGrant {"admin", "task.create", true}));
    // A missing granted must throw and not pass as false, which would read as a withdrawn
    // permission.
    EXPECT_THROW(JSONCodec::decode<OrgSettingsRoleGrant>(R"({"role":"admin","permission":"task.create"})"),
                 JSONCodec::DecodingError);
    // False is written out too, so the object keeps its three keys.
    EXPECT_EQ(JSONCodec::toJSON(OrgSettingsRoleGrant {"a", "p", false}).toObject().size(), 3);
}

TEST(OrgSettingsPeople, IdentityCountsAndLookups)
{
    const auto p = people();
    // The same user in two workspaces needs two row ids, while guestPeople counts that user once:
    // three rows, two people.
    EXPECT_NE(p.guests[0].id(), p.guests[1].id());
    EXPECT_EQ(p.guestPeople(), 2);
    // Identity rests on the user and equality on the content, so a rename changes the second but
    // not the first.
    auto renamed = p.staff[0];
    renamed.name = "Zoë";
    EXPECT_NE(renamed, p.staff[0]);
    EXPECT_EQ(renamed.id(), p.staff[0].id());

    OrgSettingsPeople withRoles;
    withRoles.customRoles = QList<OrgSettingsCustomRole> {{"", "Blank", std::nullopt, 0}, {"r", "R", std::nullopt, 1}};
    // A missing id finds nothing, even with a role in the list whose id is empty.
    EXPECT_EQ(withRoles.customRole(std::nullopt), std::nullopt);
    EXPECT_EQ(withRoles.customRole(QStringLiteral("r"))->name, QStringLiteral("R"));
    EXPECT_EQ(p.customRole(QStringLiteral("r")), std::nullopt);

    OrgSettingsInvitation invite;
    const Instant now = Instant::fromSeconds(1'000'000);
    EXPECT_EQ(invite.daysLeft(now), 0);
    // Part of a day counts as a whole one: two days and one second give 3. A time in the past
    // gives 0, as does the missing expiry above, never a negative number.
    for (const auto& [in, days] : std::vector<std::pair<double, int>> {{1, 1}, {2 * 86400, 2}, {2 * 86400 + 1, 3}, {-5, 0}}) {
        invite.expiresAt = now.adding(in);
        EXPECT_EQ(invite.daysLeft(now), days) << in;
    }
}

TEST(OrgSettingsInvite, AddressTest)
{
    // Addresses are not trimmed, need exactly one @ and a dot with text on both sides in the
    // domain, and may not contain the list separators. The newline case matters because $ in a
    // QRegularExpression also matches before a final newline.
    const std::vector<std::pair<QString, bool>> cases = {
        {"ana@example.com", true},  {"Ana@Example.COM", true},  {"a@b.c.d", true},   {" ana@example.com", false},
        {"ana@example.com ", false}, {"ana@example", false},    {"ana@.com", false},  {"ana@example.", false},
        {"a@b@c.com", false},       {"a,b@c.com", false},       {"a@b;c.com", false}, {"ana@example.com\n", false},
        {"@example.com", false},
    };
    for (const auto& [address, valid] : cases)
        EXPECT_EQ(OrgSettingsInvite::isValid(address), valid) << address.toStdString();
    // Owner is no role for a staff invitation, and role texts are case-sensitive.
    EXPECT_FALSE(OrgSettingsInvite::isStaffRole("owner"));
    EXPECT_FALSE(OrgSettingsInvite::isStaffRole("Admin"));
    EXPECT_TRUE(OrgSettingsInvite::isStaffRole("viewer"));
}

TEST(OrgSettingsInvite, SplitMergeAndCount)
{
    // Addresses come out in lower case, and runs of separators leave no empty entries.
    EXPECT_EQ(OrgSettingsInvite::split("a@x.cz,\nB@x.cz;; c@x.cz\t"), (QList<QString> {"a@x.cz", "b@x.cz", "c@x.cz"}));
    EXPECT_EQ(OrgSettingsInvite::merge({"a@x.cz"}, "A@x.cz d@x.cz d@x.cz"), (QList<QString> {"a@x.cz", "d@x.cz"}));
    QStringList sixty;
    for (int i = 0; i < 60; ++i)
        sixty << QStringLiteral("p%1@x.cz").arg(i);
    const auto merged = OrgSettingsInvite::merge({}, sixty.join(';'));
    // Merging stops at 50 addresses and keeps the earliest, so p49 is the last one in.
    ASSERT_EQ(merged.size(), 50);
    EXPECT_EQ(merged.back(), QStringLiteral("p49@x.cz"));

    EXPECT_EQ(OrgSettingsInvite::count(0, "member", 0), 1);
    // Guest invitations multiply by the last argument: 3 * 4 = 12. Owner, which is no staff role,
    // does the same, while three admins stay 3 whatever that argument is. Zero addresses count as
    // one.
    EXPECT_EQ(OrgSettingsInvite::count(3, "guest", 4), 12);
    EXPECT_EQ(OrgSettingsInvite::count(3, "guest", 1), 3);
    EXPECT_EQ(OrgSettingsInvite::count(1, "owner", 2), 2);
    EXPECT_EQ(OrgSettingsInvite::count(3, "admin", 4), 3);
}

TEST(OrgSettingsPeopleList, FiltersSearchesAndSorts)
{
    const auto p = people();
    // A search of blanks filters nothing. The latest activity comes first (300, 200, 100, 50),
    // then those without a time, by name.
    EXPECT_EQ(names(OrgSettingsPeopleList::staff(p, Filter::all, " \n", Sort::active)),
              (QStringList {"Bob", "Eva", "Zoe", "Max", "Ann", "Čeněk"}));
    // Roles run owner, admin, member, viewer, with the unknown auditor last; equal roles fall back
    // to the name.
    EXPECT_EQ(names(OrgSettingsPeopleList::staff(p, Filter::all, "", Sort::role)),
              (QStringList {"Ann", "Bob", "Čeněk", "Zoe", "Eva", "Max"}));
    // The member filter takes in viewers as well, hence Eva.
    EXPECT_EQ(names(OrgSettingsPeopleList::staff(p, Filter::member, "", Sort::name)), (QStringList {"Eva", "Zoe"}));
    EXPECT_TRUE(OrgSettingsPeopleList::staff(p, Filter::guests, "", Sort::name).isEmpty());
    // Names match without regard to case or accents.
    EXPECT_EQ(names(OrgSettingsPeopleList::staff(p, Filter::all, "CENEK", Sort::name)), (QStringList {"Čeněk"}));
    EXPECT_EQ(names(OrgSettingsPeopleList::staff(p, Filter::all, "cenek@", Sort::name)), (QStringList {"Čeněk"}));

    // The guests share one role, so the name decides.
    EXPECT_EQ(names(OrgSettingsPeopleList::guests(p, Filter::all, "", Sort::role)), (QStringList {"Alf", "Gina", "Gina"}));
    EXPECT_TRUE(OrgSettingsPeopleList::guests(p, Filter::owner, "", Sort::name).isEmpty());
    // The search text is trimmed and caseless for invitations too.
    EXPECT_EQ(OrgSettingsPeopleList::invites(p, Filter::all, " new@EX").size(), 1);
    EXPECT_TRUE(OrgSettingsPeopleList::invites(p, Filter::guests, "").isEmpty());

    // Six staff and two guest persons make 8; Gina counts once and the invitation is left out.
    EXPECT_EQ(OrgSettingsPeopleList::count(p, Filter::all), 8);
    EXPECT_EQ(OrgSettingsPeopleList::count(p, Filter::member), 2);
    EXPECT_EQ(OrgSettingsPeopleList::count(p, Filter::admin), 2);
    EXPECT_EQ(OrgSettingsPeopleList::count(p, Filter::guests), 2);
}

TEST(OrgSettingsPeopleList, NameOrderAndAccentedAddresses)
{
    // Numbers in names compare by value, as plain text order would put Room 10 first.
    EXPECT_TRUE(OrgSettingsPeopleList::staffOrder(member("Room 2", "x"), member("Room 10", "x"), Sort::name));
    EXPECT_FALSE(OrgSettingsPeopleList::matches("Ana", QStringLiteral("žofie@example.com"), "zofie"));
    EXPECT_TRUE(OrgSettingsPeopleList::matches("Žofie", std::nullopt, "zof"));
    EXPECT_FALSE(OrgSettingsPeopleList::matches("Ana", std::nullopt, "ana@"));
}

TEST(OrgSettingsInviteResult, Decoding)
{
    // The key ok is not asked about here, and its presence does not stop the decoding.
    const auto r = JSONCodec::decode<OrgSettingsInviteResult>(
        R"({"ok":true,"sent":2,"emailed":1,"failed":["x@y.cz"],"links":[{"email":"a@y.cz","url":"https://l"}]})");
    EXPECT_EQ(r.sent, 2);
    EXPECT_EQ(r.links[0].url, QStringLiteral("https://l"));
    EXPECT_THROW(JSONCodec::decode<OrgSettingsInviteResult>(R"({"sent":2,"emailed":1,"failed":[]})"), JSONCodec::DecodingError);
    // Keys are case-sensitive: Links does not satisfy the required links.
    EXPECT_THROW(JSONCodec::decode<OrgSettingsInviteResult>(R"({"sent":2,"emailed":1,"failed":[],"Links":[]})"),
                 JSONCodec::DecodingError);
}
