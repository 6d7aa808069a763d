#include "OrbrinCore/API/Backend.h"
#include "OrbrinCore/Localisation/L10n/App.h"
#include "OrbrinCore/Localisation/L10n/Nav.h"
#include "OrbrinCore/Session/MemorySessionStorage.h"
#include "OrbrinKit/AppSettings/SettingsRequest.h"
#include "OrbrinMac/Design/WebMenu.h"
#include "OrbrinMac/Design/WebMenuItems.h"
#include "OrbrinMac/Platform/PlatformImageCache.h"
#include "OrbrinMac/Sidebars/OrganizationSwitcherButton.h"
#include "OrbrinMac/Sidebars/OrganizationTiles.h"
#include "SupabaseClient/Client.h"
#include "tests/OrbrinKit/Sidebars/FakeSidebarNavigation.h"
#include "tests/OrbrinMac/Platform/PictureServer.h"
#include "tests/support/FakeSupabase.h"
#include "tests/support/ManualClock.h"
#include "tests/support/RunTask.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLayout>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using TestSupport::runTask;

// Records what the switcher asks for without acting on it. Choosing an organisation leaves the
// current one unchanged, so o1 stays the current one through a whole test unless the test sets it.
class RecordingSession final : public SidebarSession {
public:
    std::optional<QString> current = QStringLiteral("o1");
    QStringList chosen;
    int signOuts = 0;
    std::optional<QString> currentOrgId() const override { return current; }
    void chooseOrganization(const Organization& organization) override { chosen.append(organization.id); }
    void signOut() override { ++signOuts; }
};

// A parent makes the organisation a client. For the logo, no value and an empty string are
// different cases, and the tiles tell them apart.
Organization org(const char* id, const char* name, std::optional<QString> parent = std::nullopt,
                 std::optional<QString> logo = std::nullopt)
{
    Organization o;
    o.id = QString::fromLatin1(id);
    o.name = QString::fromUtf8(name);
    o.parentId = std::move(parent);
    o.logoPath = std::move(logo);
    return o;
}

class OrganizationSwitcherTest : public ::testing::Test {
protected:
    OrganizationSwitcherTest()
    {
        // The same fake serves as both the hosted backend and the own API, so one request log
        // covers everything the switcher sends.
        workplace.backend = std::make_shared<Backend>(
            OrbrinConfig {fake.url(), QString::fromLatin1(TestSupport::FakeSupabase::anonKey), fake.url(), QStringLiteral("orbrin")},
            std::make_shared<MemorySessionStorage>(), &network);
        // The client's auth finishes starting up here, so that no test has its first request
        // depend on it.
        runTask(workplace.backend->supabase().auth().ready());
        workplace.account.email = QStringLiteral("jana@example.com");
        workplace.account.profile.fullName = QStringLiteral("Jana Nováková");
        // o1 has two clients, c1 and c2, and o2 stands alone. c1 has no logo path while c2 has an
        // empty one, which gives them different tiles.
        workplace.account.orgs = {org("o1", "Acme"), org("c1", "Client One", QStringLiteral("o1")),
                                  org("c2", "Client Two", QStringLiteral("o1"), QString()), org("o2", "Beta")};
        workplace.org = workplace.account.orgs[0];
        // Two active members of o1 and none of o2: the first gets a subtitle with the number 2,
        // the second keeps the plain one.
        fake.setTable(QStringLiteral("org_members"),
                      {QJsonObject {{QStringLiteral("org_id"), QStringLiteral("o1")}, {QStringLiteral("status"), QStringLiteral("active")}},
                       QJsonObject {{QStringLiteral("org_id"), QStringLiteral("o1")}, {QStringLiteral("status"), QStringLiteral("active")}}});
    }

    // The window is the switcher's parent and owns it; the member only points to it. The window is
    // declared after the fake, clock, session and navigation, so the switcher is destroyed before
    // them.
    OrganizationSwitcherButton* show()
    {
        auto* layout = new QVBoxLayout(&window);
        switcher = new OrganizationSwitcherButton(workplace, &session, &navigation, &window, &clock);
        layout->addWidget(switcher);
        window.resize(272, 80);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        return switcher;
    }

    // Opens the menu by a click on the face and gives its column.
    WebMenuColumn* open()
    {
        // The clock moves only when told to. Advancing it puts every opening a second after the
        // previous one in the switcher's time.
        clock.advance(std::chrono::seconds(1));
        QTest::mouseClick(switcher->face(), Qt::LeftButton);
        WebMenuPanel* panel = switcher->menu()->presenter()->panel();
        EXPECT_NE(panel, nullptr);
        // The ASSERT macros need a function returning void, so a missing panel is reported by
        // EXPECT and handed on as null.
        return panel ? panel->surface()->column() : nullptr;
    }

    // The column's entries in order: a row by its object name, a caption by its text.
    static QStringList entries(WebMenuColumn* column)
    {
        QStringList out;
        QLayout* layout = column->layoutColumn();
        for (int i = 0; i < layout->count(); ++i) {
            QWidget* widget = layout->itemAt(i)->widget();
            // Spacers and nested layouts have no widget and are skipped.
            if (!widget)
                continue;
            // The first matching type names the entry. Whatever is neither head, row nor label is
            // reported as a divider, so an unexpected widget shows up as an extra divider in the
            // comparison.
            if (qobject_cast<AccountHead*>(widget))
                out.append(QStringLiteral("head"));
            else if (qobject_cast<WebMenuRow*>(widget))
                out.append(widget->objectName());
            else if (auto* label = qobject_cast<QLabel*>(widget))
                out.append(QStringLiteral("caption ") + label->text());
            else
                out.append(QStringLiteral("divider"));
        }
        return out;
    }

    // Searches all levels below the column and gives null if the organisation has no row.
    static WebMenuButton* row(WebMenuColumn* column, const QString& id)
    {
        return column->findChild<WebMenuButton*>(QStringLiteral("sidebar.organization.") + id);
    }

    // Counts from the fake's whole log, so a second reading shows whether reopening the menu has
    // asked again.
    qsizetype memberRequests()
    {
        qsizetype n = 0;
        for (const auto& request : fake.server().requests())
            n += request.path.endsWith(QLatin1String("/org_members")) ? 1 : 0;
        return n;
    }

    TestSupport::FakeSupabase fake;
    QNetworkAccessManager network;
    TestSupport::ManualClock clock;
    Workplace workplace;
    RecordingSession session;
    FakeSidebarNavigation navigation;
    QWidget window;
    OrganizationSwitcherButton* switcher = nullptr;
};

TEST_F(OrganizationSwitcherTest, FaceNamesTheWindowsOrganisation)
{
    // Set before the switcher is built, so that session and workplace disagree from the start: o2
    // against o1.
    session.current = QStringLiteral("o2");
    show();
    OrganizationSwitcherFace* face = switcher->face();
    EXPECT_EQ(face->objectName(), QStringLiteral("sidebar.organization"));
    EXPECT_EQ(face->accessibleName(), L10n::Nav::clients());
    // The face shows the workplace's organisation even when the session's current id differs.
    EXPECT_EQ(face->accessibleDescription(), QStringLiteral("Acme"));
    EXPECT_EQ(face->findChild<QLabel*>(QStringLiteral("sidebar.organization.name"))->text(), QStringLiteral("Acme"));
    EXPECT_EQ(face->findChild<OrgTile*>()->monogram(), QStringLiteral("AC"));
    EXPECT_GE(face->height(), 48);
    EXPECT_EQ(face->fillName(), QStringLiteral("FillHover"));
    open();
    // The fill marks the open menu and returns to the former one on closing.
    EXPECT_EQ(face->fillName(), QStringLiteral("FillCurrent"));
    switcher->menu()->presenter()->close();
    EXPECT_EQ(face->fillName(), QStringLiteral("FillHover"));
}

TEST_F(OrganizationSwitcherTest, MenuListsTheEntriesInOrderAndCountsMembersWhenOpened)
{
    show();
    // Attached before the menu opens, because opening starts the count and a signal sent earlier
    // would be missed.
    QSignalSpy counted(switcher->model(), &OrganizationSwitcherModel::membersChanged);
    WebMenuColumn* column = open();
    ASSERT_NE(column, nullptr);
    // Clients follow their parent, so c1 and c2 stand between o1 and o2.
    EXPECT_EQ(entries(column),
              (QStringList {"head", "divider", QStringLiteral("caption ") + L10n::Nav::clients(), "sidebar.organization.o1",
                            "sidebar.organization.c1", "sidebar.organization.c2", "sidebar.organization.o2",
                            "sidebar.organizationMenu.new", "divider", "sidebar.organizationMenu.appearance",
                            "sidebar.organizationMenu.notifications", "sidebar.organizationMenu.security",
                            "sidebar.organizationMenu.general", "divider", "sidebar.organizationMenu.signOut"}));

    // Only the current organisation is checked; every organisation row is tall.
    for (const char* id : {"o1", "c1", "c2", "o2"}) {
        WebMenuButton* r = row(column, QString::fromLatin1(id));
        ASSERT_NE(r, nullptr) << id;
        // QByteArray compares the text; two plain char pointers would be compared by address.
        EXPECT_EQ(r->isCheckedRow(), QByteArray(id) == "o1") << id;
        EXPECT_EQ(r->height(), 48) << id;
    }
    // A client without a logo path gets the client tile; with an empty one the organisation tile.
    EXPECT_NE(row(column, "c1")->findChild<ClientTile*>(), nullptr);
    EXPECT_EQ(row(column, "c1")->findChild<OrgTile*>(), nullptr);
    EXPECT_NE(row(column, "c2")->findChild<OrgTile*>(), nullptr);
    // The tile's letters come from the first two words: "Client Two" gives CT.
    EXPECT_EQ(row(column, "c2")->findChild<OrgTile*>()->monogram(), QStringLiteral("CT"));
    EXPECT_NE(row(column, "o2")->findChild<OrgTile*>(), nullptr);

    auto* settings = column->findChild<WebMenuButton*>(QStringLiteral("sidebar.organizationMenu.general"));
    ASSERT_NE(settings->hintLabel(), nullptr);
    EXPECT_EQ(settings->hintLabel()->text(), QStringLiteral("⌘,"));
    EXPECT_FALSE(settings->isCheckedRow());

    // The counts arrive while the menu is open and the subtitles follow.
    EXPECT_EQ(row(column, "o1")->subtitleLabel()->text(), L10n::App::Mac::Shell::company());
    // The subtitle above is read before events run again, so it still lacks the number. This wait
    // lets the answer in.
    ASSERT_TRUE(counted.wait(5000));
    EXPECT_EQ(row(column, "o1")->subtitleLabel()->text(), L10n::App::Mac::Shell::companyMembers(2));
    EXPECT_EQ(row(column, "o2")->subtitleLabel()->text(), L10n::App::Mac::Shell::company());
    // A client's subtitle names its parent and does not depend on the count.
    EXPECT_EQ(row(column, "c1")->subtitleLabel()->text(), L10n::App::Mac::Shell::clientOf(QStringLiteral("Acme")));

    // The next opening shows the kept counts at once and asks nothing.
    switcher->menu()->presenter()->close();
    // The rows are looked up in the column of the new opening, not in the one just closed.
    column = open();
    EXPECT_EQ(row(column, "o1")->subtitleLabel()->text(), L10n::App::Mac::Shell::companyMembers(2));
    // Gives a second request the chance to go out before the log is read. The total of 1 also
    // shows that one request serves all four organisations.
    QCoreApplication::processEvents();
    EXPECT_EQ(memberRequests(), 1);
}

TEST_F(OrganizationSwitcherTest, RowsCloseTheMenuThenAct)
{
    show();
    // The settings history is shared by the whole process. Starting from the profile tab, which no
    // pane below uses, makes sure that even the first pane has to change it.
    SettingsRequest::shared().history().open(SettingsTab::profile);
    int settingsOpened = 0;
    QObject::connect(switcher, &OrganizationSwitcherButton::openSettingsRequested, [&] { ++settingsOpened; });

    // The current organisation: the menu closes and nothing changes.
    QTest::mouseClick(row(open(), "o1"), Qt::LeftButton);
    EXPECT_FALSE(switcher->menu()->isOpen());
    EXPECT_TRUE(session.chosen.isEmpty());
    EXPECT_EQ(navigation.switches, 0);

    QTest::mouseClick(row(open(), "c1"), Qt::LeftButton);
    EXPECT_FALSE(switcher->menu()->isOpen());
    // One choice in all: the earlier click on o1 added none.
    EXPECT_EQ(session.chosen, QStringList {QStringLiteral("c1")});
    EXPECT_EQ(navigation.switches, 1);

    const struct {
        const char* name;
        SettingsTab tab;
    } panes[] {{"appearance", SettingsTab::appearance},
               {"notifications", SettingsTab::notifications},
               {"security", SettingsTab::security},
               {"general", SettingsTab::general}};
    for (const auto& pane : panes) {
        // Each pane needs a fresh opening, since the click on the previous one closed the menu and
        // its rows.
        auto* r = open()->findChild<WebMenuRow*>(QStringLiteral("sidebar.organizationMenu.") + QLatin1String(pane.name));
        ASSERT_NE(r, nullptr) << pane.name;
        QTest::mouseClick(r, Qt::LeftButton);
        EXPECT_FALSE(switcher->menu()->isOpen());
        EXPECT_EQ(SettingsRequest::shared().history().current(), pane.tab) << pane.name;
    }
    // One signal for each of the four panes; the organisation rows clicked before sent none.
    EXPECT_EQ(settingsOpened, 4);

    QTest::mouseClick(open()->findChild<WebMenuRow*>(QStringLiteral("sidebar.organizationMenu.new")), Qt::LeftButton);
    EXPECT_EQ(navigation.creates, 1);
    QTest::mouseClick(open()->findChild<WebMenuRow*>(QStringLiteral("sidebar.organizationMenu.signOut")), Qt::LeftButton);
    EXPECT_EQ(session.signOuts, 1);
}

// The rows compare with the session's current organisation, not with the workplace's. Without one,
// even o1, the organisation on the face, is unchecked and a click on it counts as a real choice.
TEST_F(OrganizationSwitcherTest, NoRowIsCheckedWithoutACurrentOrganisation)
{
    session.current.reset();
    show();
    WebMenuColumn* column = open();
    for (auto* r : column->findChildren<WebMenuButton*>())
        EXPECT_FALSE(r->isCheckedRow()) << r->objectName().toStdString();
    QTest::mouseClick(row(column, "o1"), Qt::LeftButton);
    EXPECT_EQ(session.chosen, QStringList {QStringLiteral("o1")});
}

// The first line is the full name, else the email, else a dash. The second line is the email, and
// exists only if the first does not already show it.
TEST(AccountHead, NameAndEmailLines)
{
    const struct {
        std::optional<QString> fullName;
        std::optional<QString> email;
        QString name;
        std::optional<QString> second;
    } cases[] {
        {QStringLiteral("Jana Nováková"), QStringLiteral("jana@example.com"), QStringLiteral("Jana Nováková"), QStringLiteral("jana@example.com")},
        {std::nullopt, QStringLiteral("jana@example.com"), QStringLiteral("jana@example.com"), std::nullopt},
        {QStringLiteral("jana@example.com"), QStringLiteral("jana@example.com"), QStringLiteral("jana@example.com"), std::nullopt},
        {QStringLiteral("Jana"), std::nullopt, QStringLiteral("Jana"), std::nullopt},
        {std::nullopt, std::nullopt, QStringLiteral("—"), std::nullopt},
    };
    for (const auto& c : cases) {
        Workplace workplace;
        workplace.account.profile.fullName = c.fullName;
        workplace.account.email = c.email;
        AccountHead head(workplace);
        EXPECT_EQ(head.nameLabel()->text(), c.name);
        // A missing label becomes an empty optional, so that "no second line" and "an empty second
        // line" stay different results.
        EXPECT_EQ(head.emailLabel() ? std::optional<QString>(head.emailLabel()->text()) : std::nullopt, c.second) << c.name.toStdString();
    }
}

// Two or more words give the first letters of the first two, so "  design  studio praha " becomes
// DS. A single word gives up to two letters, and a name of nothing but spaces gives a question
// mark.
TEST(OrganizationTiles, InitialsOfTheName)
{
    const std::pair<const char*, const char*> cases[] {
        {"Acme", "AC"}, {"  design  studio praha ", "DS"}, {"x", "X"}, {"", "?"}, {"   \n", "?"}, {"Žluťoučký kůň", "ŽK"}};
    for (const auto& [name, initials] : cases)
        EXPECT_EQ(OrgTile::initials(QString::fromUtf8(name)), QString::fromUtf8(initials)) << name;
}

// A known label colour wins over the name. The colour's spelling must match exactly: "teal" is
// taken, while "Teal" falls back to the colour picked from the name.
TEST(OrganizationTiles, ClientTileColour)
{
    Organization client = org("c1", "Acme Studio");
    client.brandColor = QStringLiteral("teal");
    EXPECT_EQ(ClientTile::color(client), LabelColor::teal);
    // A brand colour that names no label colour: picked by the name, alike for case and outer spaces.
    client.brandColor = QStringLiteral("#ff0000");
    const LabelColor picked = ClientTile::color(client);
    EXPECT_EQ(picked, LabelColors::forName(QStringLiteral("Acme Studio")));
    client.name = QStringLiteral("  ACME studio ");
    EXPECT_EQ(ClientTile::color(client), picked);
    client.brandColor = QStringLiteral("Teal");
    EXPECT_EQ(ClientTile::color(client), picked);
}

TEST(OrganizationTiles, OrgTileShowsTheLogoOnceLoadedAndKeepsTheMonogramOnFailure)
{
    TestPictures::PictureServer server;
    PlatformImageCache cache;
    const QUrl backend = server.url("");
    OrgTile tile(org("o1", "Acme", std::nullopt, QStringLiteral("orgs/logo.png")), backend, 28, nullptr, &cache);
    // The logo arrives later by signal, so the spy is attached before the tile is shown.
    QSignalSpy changed(&tile, &OrgTile::logoChanged);
    EXPECT_FALSE(tile.logo());
    tile.show();
    ASSERT_TRUE(changed.wait(5000));
    EXPECT_TRUE(tile.logo());
    // A second tile of the same address takes the cached logo at once.
    OrgTile again(org("o1", "Acme", std::nullopt, QStringLiteral("orgs/logo.png")), backend, 28, nullptr, &cache);
    again.show();
    // No events run between showing the tile and this check, so the logo can only come from the
    // cache filled by the first tile.
    EXPECT_TRUE(again.logo());

    OrgTile missing(org("o2", "Beta"), backend, 28, nullptr, &cache);
    // Without a logo path there is no address to load, and the monogram is all the tile has.
    EXPECT_EQ(missing.logoURL(), std::nullopt);
    // Nothing listens on port 1: the load fails.
    OrgTile failing(org("o3", "Gamma", std::nullopt, QStringLiteral("orgs/logo.png")), QUrl(QStringLiteral("http://127.0.0.1:1")),
                    28, nullptr, &cache);
    failing.show();
    // A failed load brings no logo to wait for, so the end of loading is read from the cache
    // instead.
    EXPECT_TRUE(QTest::qWaitFor([&] { return failing.logoURL() && !cache.isLoading(*failing.logoURL()); }, 5000));
    EXPECT_FALSE(failing.logo());
    EXPECT_EQ(failing.monogram(), QStringLiteral("GA"));
}

} // namespace
