/*
 * Checks the organisation switcher: which entries it lists and how it marks them, what choosing an
 * entry does, and when member counts are fetched. The fixture joins a Backend to a fake Supabase
 * server and hands the switcher a session and a navigation that record the calls they get. Tests
 * fill the account or the member table, call the switcher, then read the result from the switcher,
 * from those recorders or from the requests the server saw. Counts depend on the order of openings
 * and closings, so those steps are run to their end one after another.
 */
#include "OrbrinCore/API/Backend.h"
#include "OrbrinCore/Localisation/L10n/App.h"
#include "OrbrinCore/Session/MemorySessionStorage.h"
#include "OrbrinKit/Sidebars/OrganizationSwitcherModel.h"
#include "SupabaseClient/Client.h"
#include "tests/OrbrinKit/Sidebars/FakeSidebarNavigation.h"
#include "tests/support/FakeSupabase.h"
#include "tests/support/RunTask.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>

#include <gtest/gtest.h>

namespace {

using TestSupport::runTask;

// Records the choices and moves the current id along with them, so a later switchTo compares
// against the organisation chosen last.
class FakeSession final : public SidebarSession {
public:
    std::optional<QString> current;
    QStringList chosen;
    int signOuts = 0;
    std::optional<QString> currentOrgId() const override { return current; }
    void chooseOrganization(const Organization& organization) override
    {
        chosen.append(organization.id);
        current = organization.id;
    }
    void signOut() override { ++signOuts; }
};

// The name is the id in capitals, so "agency" is shown as "AGENCY", which the expected client
// subtitles rely on. A missing logo and an empty logo path are different inputs: nullopt leads to
// the client tile, an empty string does not.
Organization org(const char* id, std::optional<QString> parent = std::nullopt, std::optional<QString> logo = std::nullopt)
{
    Organization o;
    o.id = QString::fromLatin1(id);
    o.name = o.id.toUpper();
    o.parentId = std::move(parent);
    o.logoPath = std::move(logo);
    return o;
}

// Rows are active unless told otherwise; the switcher counts active rows, so an "invited" row must
// leave the numbers as they are.
QJsonObject member(const char* orgId, const char* status = "active")
{
    return {{QStringLiteral("org_id"), QString::fromLatin1(orgId)}, {QStringLiteral("status"), QString::fromLatin1(status)}};
}

class OrganizationSwitcherModelTest : public ::testing::Test {
protected:
    OrganizationSwitcherModelTest()
    {
        workplace.backend = std::make_shared<Backend>(
            OrbrinConfig {fake.url(), QString::fromLatin1(TestSupport::FakeSupabase::anonKey), fake.url(), QStringLiteral("orbrin")},
            std::make_shared<MemorySessionStorage>(), &network);
        // The auth client has to be ready before a test lets the switcher send its requests.
        runTask(workplace.backend->supabase().auth().ready());
        // A client of a client (nested) and one whose parent the account lacks (orphan).
        workplace.account.orgs = {org("agency"), org("bare", QStringLiteral("agency")),
                                  org("logo", QStringLiteral("agency"), QStringLiteral("orgs/x.png")),
                                  org("blank", QStringLiteral("agency"), QString()), org("solo"),
                                  org("orphan", QStringLiteral("missing")), org("nested", QStringLiteral("bare"))};
        // The account's first organisation is also the current one in the session, so each test
        // starts inside "agency".
        workplace.org = workplace.account.orgs[0];
        session.current = QStringLiteral("agency");
        fake.setTable(QStringLiteral("org_members"), {});
    }

    // Counts by the end of the path, so requests to other tables or to auth do not matter. The
    // number is a total since the test began, which is why later checks expect 2 and 3 rather than
    // 1 again.
    qsizetype memberRequests()
    {
        qsizetype n = 0;
        for (const auto& request : fake.server().requests())
            n += request.path.endsWith(QLatin1String("/org_members")) ? 1 : 0;
        return n;
    }

    // One subtitle for each entry in list order: agency, bare, logo, blank, solo, orphan. The
    // expected lists below have six places for that reason, and "nested" has none.
    QStringList subtitles(const OrganizationSwitcherModel& switcher) const
    {
        QStringList out;
        for (const auto& entry : switcher.entries())
            out.append(switcher.subtitle(entry));
        return out;
    }

    // Opening is awaited with its fetch before the close, so each call is one complete visit and
    // the next one counts as a new opening.
    void openAndClose(OrganizationSwitcherModel& switcher)
    {
        runTask(switcher.setOpen(true));
        runTask(switcher.setOpen(false));
    }

    // The server and the network manager are declared before the workplace, so they are destroyed
    // after it; the Backend it holds was given a pointer to the network manager.
    TestSupport::FakeSupabase fake;
    QNetworkAccessManager network;
    Workplace workplace;
    FakeSession session;
    FakeSidebarNavigation navigation;
};

TEST_F(OrganizationSwitcherModelTest, ListsTopLevelWithClientsAndTheirTiles)
{
    OrganizationSwitcherModel switcher(workplace, &session, &navigation);
    QStringList shown;
    // Each entry becomes one string: two spaces for a client, the id, a star when current, then
    // the tile mark. "bare" has a listed parent and no logo, so it reads "  bare [client tile]".
    for (const auto& entry : switcher.entries())
        shown.append((entry.client ? QStringLiteral("  ") : QString()) + entry.organization.id
                     + (entry.current ? QStringLiteral("*") : QString())
                     + (OrganizationSwitcherModel::showsClientTile(entry) ? QStringLiteral(" [client tile]") : QString()));
    // A client of a client is neither top level nor listed; a client with a
    // logo path, even an empty one, gets the organisation tile.
    EXPECT_EQ(shown, (QStringList {"agency*", "  bare [client tile]", "  logo", "  blank", "solo", "orphan"}));

    // The same switcher must follow a session that loses its current id, without being built
    // again.
    session.current.reset();
    for (const auto& entry : switcher.entries())
        EXPECT_FALSE(entry.current) << entry.organization.id.toStdString();
}

TEST_F(OrganizationSwitcherModelTest, SwitchesOnlyToAnotherOrganisation)
{
    OrganizationSwitcherModel switcher(workplace, &session, &navigation);
    // Choosing the current organisation does nothing at all: the session is not told and the
    // navigation does not move.
    switcher.switchTo(QStringLiteral("agency"));
    EXPECT_TRUE(session.chosen.isEmpty());
    EXPECT_EQ(navigation.switches, 0);
    // A client can be chosen like a top-level organisation. The session now reports "bare" as
    // current.
    switcher.switchTo(QStringLiteral("bare"));
    EXPECT_EQ(session.chosen, QStringList {QStringLiteral("bare")});
    EXPECT_EQ(navigation.switches, 1);
    // An id the account does not hold is ignored, so the count of switches stays at 1.
    switcher.switchTo(QStringLiteral("unknown"));
    EXPECT_EQ(navigation.switches, 1);
    // Without a current id every organisation can be chosen.
    session.current.reset();
    switcher.switchTo(QStringLiteral("agency"));
    EXPECT_EQ(session.chosen, (QStringList {QStringLiteral("bare"), QStringLiteral("agency")}));

    // Creating goes to the navigation, signing out to the session.
    switcher.createOrganization();
    EXPECT_EQ(navigation.creates, 1);
    switcher.signOut();
    EXPECT_EQ(session.signOuts, 1);
}

TEST_F(OrganizationSwitcherModelTest, SubtitlesShowCountsOfTopLevelOrganisationsOnceFetched)
{
    // Active rows give agency 2, orphan 1 and bare 2. The invited row is left out, and bare's rows
    // do not matter because it is a client.
    fake.setTable(QStringLiteral("org_members"),
                  {member("agency"), member("agency"), member("agency", "invited"), member("orphan"), member("bare"),
                   member("bare")});
    OrganizationSwitcherModel switcher(workplace, &session, &navigation);
    const QString company = L10n::App::Mac::Shell::company();
    const QString clientOf = L10n::App::Mac::Shell::clientOf(QStringLiteral("AGENCY"));
    EXPECT_EQ(subtitles(switcher), (QStringList {company, clientOf, clientOf, clientOf, company, company}));

    // Opening counts only the top-level organisations, in one request.
    int changes = 0;
    // One signal is expected for the whole answer, not one for each organisation counted.
    QObject::connect(&switcher, &OrganizationSwitcherModel::membersChanged, [&] { ++changes; });
    runTask(switcher.setOpen(true));
    EXPECT_EQ(changes, 1);
    ASSERT_EQ(memberRequests(), 1);
    // "orphan" is asked for because its parent is not in the account, which makes it top level.
    // "nested" has a parent in the account and is left out.
    EXPECT_EQ(fake.server().requests().back().queryValue(QStringLiteral("org_id")),
              QStringLiteral("in.(agency,solo,orphan)"));
    // "solo" was asked for but has no active member, so it keeps the plain text instead of showing
    // a zero.
    EXPECT_EQ(subtitles(switcher),
              (QStringList {L10n::App::Mac::Shell::companyMembers(2), clientOf, clientOf, clientOf, company,
                            L10n::App::Mac::Shell::companyMembers(1)}));

    // Counts once found are kept: later openings ask nothing.
    runTask(switcher.setOpen(false));
    openAndClose(switcher);
    EXPECT_EQ(memberRequests(), 1);
}

TEST_F(OrganizationSwitcherModelTest, FailedOrEmptyCountsAreFetchedAgainOnTheNextOpening)
{
    OrganizationSwitcherModel switcher(workplace, &session, &navigation);
    // Closed: nothing is asked.
    runTask(switcher.setOpen(false));
    EXPECT_EQ(memberRequests(), 0);

    // The failure answers one request; the table works again for the opening after it.
    fake.failNext(QStringLiteral("/rest/v1/org_members"), TestSupport::HttpResponse::json(500, R"({"message":"down"})"));
    openAndClose(switcher);
    EXPECT_EQ(memberRequests(), 1);
    // A failed fetch leaves no counts behind, and the subtitle falls back to the text without a
    // number.
    EXPECT_TRUE(switcher.members().isEmpty());
    EXPECT_EQ(subtitles(switcher).first(), L10n::App::Mac::Shell::company());

    // No active member anywhere: an empty answer, so the next opening asks again.
    fake.setTable(QStringLiteral("org_members"), {member("solo", "invited")});
    openAndClose(switcher);
    EXPECT_EQ(memberRequests(), 2);
    EXPECT_TRUE(switcher.members().isEmpty());

    fake.setTable(QStringLiteral("org_members"), {member("solo")});
    openAndClose(switcher);
    EXPECT_EQ(memberRequests(), 3);
    // Organisations without an active member are absent from the hash, not stored as 0.
    EXPECT_EQ(switcher.members(), (QHash<QString, int> {{QStringLiteral("solo"), 1}}));
    // One found count is enough to stop further requests, even though agency and orphan still have
    // none.
    openAndClose(switcher);
    EXPECT_EQ(memberRequests(), 3);
}

} // namespace
