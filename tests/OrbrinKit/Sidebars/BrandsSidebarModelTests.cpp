/*
 * Checks two sidebar models against a fake brands server: the list of brands and the sections of
 * one brand. Both borrow a BrandsModel, which loads the list, and a navigation object whose route
 * decides the selection. The model of one brand also shares a BrandWorkModel, whose shell supplies
 * the header, the counts, the readiness and the right to edit. Tests set the server's data first,
 * then load, then read rows, because the models hold what was loaded. Expected titles are Czech.
 */
#include "OrbrinCore/Localisation/L10n/App.h"
#include "OrbrinCore/Localisation/L10n/BrandApp.h"
#include "OrbrinKit/Sidebars/BrandSidebarModel.h"
#include "OrbrinKit/Sidebars/BrandsSidebarModel.h"
#include "tests/OrbrinKit/Brands/BrandsServer.h"
#include "tests/OrbrinKit/Sidebars/FakeSidebarNavigation.h"
#include "tests/support/RunTask.h"

#include <QTest>
#include <QJsonArray>

#include <gtest/gtest.h>

namespace {

using TestSupport::brandJSON;
using TestSupport::readinessJSON;
using TestSupport::runTask;

QStringList namesOf(const QList<BrandsSidebarModel::BrandEntry>& entries)
{
    QStringList out;
    for (const auto& e : entries)
        out.append(e.name);
    return out;
}

QStringList identifiersOf(const QList<BrandsSidebarModel::Row>& rows)
{
    QStringList out;
    for (const auto& r : rows)
        out.append(r.identifier);
    return out;
}

// Flattens each group to one string such as "base:strategy,audience,voice", so a single comparison
// covers the groups, their sections and both orders.
QStringList sectionsOf(const QList<BrandSidebarModel::Group>& groups)
{
    QStringList out;
    for (const auto& g : groups) {
        QStringList rows;
        for (const auto& r : g.rows)
            rows.append(EnumText::raw(r.section));
        out.append(EnumText::raw(g.group) + QLatin1Char(':') + rows.join(QLatin1Char(',')));
    }
    return out;
}

class BrandsSidebarModelTest : public ::testing::Test {
protected:
    BrandsSidebarModelTest()
    {
        // Three active brands and one archived, old. The names mix capitals and accents for the
        // search tests, and b3 has a colour name that is not known.
        server.brands = {brandJSON("b1", "ČERVENÝ Kůň", "red"), brandJSON("b2", "Modrá hora", "teal"),
                         brandJSON("old", "Červená stará", "red", true), brandJSON("b3", "Kůň a vůz", "nope")};
    }

    // Runs the load to its end before returning. The caller keeps the owner alive, since the
    // sidebar model gets only a raw pointer.
    std::unique_ptr<BrandsModel> loadedBrands(Workplace workplace)
    {
        auto model = std::make_unique<BrandsModel>(std::move(workplace));
        runTask(model->load());
        return model;
    }

    TestSupport::BrandsServer server;
    FakeSidebarNavigation navigation;
};

TEST_F(BrandsSidebarModelTest, EntryRowsCountActiveBrandsAndHideWhileSearching)
{
    const auto brands = loadedBrands(server.workplace());
    BrandsSidebarModel model(brands.get(), &navigation);
    EXPECT_EQ(model.organizationName(), QStringLiteral("Acme"));
    // A query of nothing but white space counts as no search, so the entry row stays.
    const auto rows = model.entryRows(QStringLiteral(" \n "));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].route, SidebarRoute::moduleItem(MoreItem::brands));
    EXPECT_EQ(rows[0].title, QStringLiteral("Všechny značky"));
    EXPECT_EQ(rows[0].icon, QStringLiteral("tag"));
    // Archived brands are never counted; a narrowing search keeps the count.
    EXPECT_EQ(rows[0].count, 3);
    // Any real query hides the entry rows, even one that matches brands.
    EXPECT_TRUE(model.entryRows(QStringLiteral("kůň")).isEmpty());
    // A blank query lists every active brand in the model's order.
    EXPECT_EQ(namesOf(model.visibleBrands(QStringLiteral("\t"))),
              (QStringList {"ČERVENÝ Kůň", "Modrá hora", "Kůň a vůz"}));
    // The unknown colour name of b3 falls back to blue.
    EXPECT_EQ(model.visibleBrands(QString())[2].color, LabelColor::blue);
}

TEST_F(BrandsSidebarModelTest, AgencyRowsNeedAnAgencyWithoutParentAndARole)
{
    struct Case {
        std::optional<QString> parent;
        bool agency;
        std::optional<OrgRole> role;
        QStringList rows;
    };
    const QStringList all {"sidebar.brands"};
    const QStringList agency {"sidebar.brands", "sidebar.brandAssets", "sidebar.brandChecks"};
    // The two extra rows need all three at once: an agency, no parent and some role. The last
    // three cases each break one condition, and owner does not make up for a parent or a missing
    // agency.
    const Case cases[] {
        {std::nullopt, true, OrgRole::member, agency},
        {QStringLiteral("parent"), true, OrgRole::owner, all},
        {std::nullopt, false, OrgRole::owner, all},
        {std::nullopt, true, std::nullopt, all},
    };
    for (const auto& c : cases) {
        Workplace workplace = server.workplace();
        workplace.org.parentId = c.parent;
        workplace.org.agency = c.agency;
        workplace.org.role = c.role;
        // The brands are never loaded here: which rows appear depends on the organisation alone.
        BrandsModel brands(workplace);
        BrandsSidebarModel model(&brands, &navigation);
        EXPECT_EQ(identifiersOf(model.entryRows(QString())), c.rows) << c.agency << c.parent.has_value();
    }
    Workplace workplace = server.workplace();
    workplace.org.agency = true;
    workplace.org.role = OrgRole::admin;
    BrandsModel brands(workplace);
    // The model is a temporary, but the rows are returned by value and outlive it.
    const auto rows = BrandsSidebarModel(&brands, &navigation).entryRows(QString());
    EXPECT_EQ(rows[1].route, SidebarRoute::moduleItem(MoreItem::brandAssets));
    EXPECT_EQ(rows[2].route, SidebarRoute::brandChecks());
}

TEST_F(BrandsSidebarModelTest, SearchIgnoresCaseAndDiacriticsAndSubmitOpensTheFirstMatch)
{
    const auto brands = loadedBrands(server.workplace());
    BrandsSidebarModel model(brands.get(), &navigation);
    // The query is trimmed, and kun matches Kůň inside a longer name as well as at its start.
    EXPECT_EQ(namesOf(model.visibleBrands(QStringLiteral("  kun "))), (QStringList {"ČERVENÝ Kůň", "Kůň a vůz"}));
    // The archived Červená stará would match too, but archived brands are left out of the search.
    EXPECT_EQ(namesOf(model.visibleBrands(QStringLiteral("cerven"))), QStringList {"ČERVENÝ Kůň"});
    EXPECT_FALSE(model.showsNoMatch(QStringLiteral("kun")));
    // Submitting takes the first match in list order, here b1 before b3.
    EXPECT_EQ(model.submit(QStringLiteral("kun")), SidebarRoute::brand(QStringLiteral("b1")));

    EXPECT_TRUE(model.visibleBrands(QStringLiteral("zzz")).isEmpty());
    EXPECT_TRUE(model.showsNoMatch(QStringLiteral("zzz")));
    EXPECT_EQ(model.submit(QStringLiteral("zzz")), std::nullopt);
    // An empty query is not a failed search, so the message stays hidden.
    EXPECT_FALSE(model.showsNoMatch(QString()));
}

TEST_F(BrandsSidebarModelTest, AppearLoadsOnlyAnUnloadedModel)
{
    BrandsModel brands(server.workplace());
    BrandsSidebarModel model(&brands, &navigation);
    runTask(model.appear());
    // The first call has loaded the list, so the second must not ask the server again.
    runTask(model.appear());
    EXPECT_EQ(server.calls("app"), 1);
    EXPECT_EQ(model.visibleBrands(QString()).size(), 3);
}

TEST_F(BrandsSidebarModelTest, SelectionIsTheNavigatorsPlace)
{
    const auto brands = loadedBrands(server.workplace());
    BrandsSidebarModel model(brands.get(), &navigation);
    // The selection compares equal to a row's route, which is how the list finds the row to mark.
    navigation.route = SidebarRoute::brand(QStringLiteral("b1"));
    EXPECT_EQ(model.selection(), model.visibleBrands(QString())[0].route);
    // A detail page of the overview is not the overview.
    navigation.route = SidebarRoute::brand(QStringLiteral("b1"), QStringLiteral("overview"), QStringLiteral("x"));
    EXPECT_NE(model.selection(), model.visibleBrands(QString())[0].route);
}

class BrandSidebarModelTest : public BrandsSidebarModelTest {
protected:
    std::shared_ptr<BrandWorkModel> work(const QJsonObject& shell)
    {
        // The shell must be on the server before loadShell fetches it. A model loaded earlier
        // keeps its own, so a test can call this once per case.
        server.shell = shell;
        auto model = std::make_shared<BrandWorkModel>(server.workplace(), QStringLiteral("b1"));
        runTask(model->loadShell());
        return model;
    }
};

TEST_F(BrandSidebarModelTest, WithoutShellShowsTheSectionsOfAReader)
{
    BrandsModel brands(server.workplace());
    // Built but never loaded: the row's route comes from the id passed in, while the header has to
    // wait for the shell.
    auto unloaded = std::make_shared<BrandWorkModel>(server.workplace(), QStringLiteral("b1"));
    BrandSidebarModel model(QStringLiteral("b1"), unloaded, &brands, &navigation);
    EXPECT_EQ(model.header(), std::nullopt);
    EXPECT_EQ(model.overviewRow().route, SidebarRoute::brand(QStringLiteral("b1")));
    EXPECT_EQ(model.overviewRow().title, QStringLiteral("Přehled"));
    // Without the right to edit, the ai group disappears because none of its sections remain, and
    // create keeps only creatives and assets.
    EXPECT_EQ(sectionsOf(model.groups()),
              (QStringList {"base:strategy,audience,voice",
                            "identity:logo,colors,typography,photography,graphics,layout,motion",
                            "create:creatives,assets", "outputs:export,versions"}));
    for (const auto& group : model.groups())
        for (const auto& row : group.rows) {
            EXPECT_EQ(row.count, 0);
            EXPECT_FALSE(row.caution);
        }
    // A shell that does not let the person edit hides the same sections.
    BrandSidebarModel reader(QStringLiteral("b1"), work(TestSupport::shellJSON("Ráj", false)), &brands, &navigation);
    EXPECT_EQ(sectionsOf(reader.groups()), sectionsOf(model.groups()));
}

TEST_F(BrandSidebarModelTest, EditorSeesAllGroupsWithCountsAndReadinessMarks)
{
    QJsonObject shell = TestSupport::shellJSON();
    QJsonObject readiness = shell[QStringLiteral("readiness")].toObject();
    // Strategy appears twice, with 74 before 100, to show which entry counts. Audience sits
    // exactly on the limit, generator is at 0 but outside the manual, and voice has no entry.
    readiness[QStringLiteral("sections")] = QJsonArray {readinessJSON("strategy", 74), readinessJSON("audience", 75),
                                                        readinessJSON("generator", 0), readinessJSON("strategy", 100)};
    // QJsonObject is a value type, so the changed copy must be written back into the shell.
    shell[QStringLiteral("readiness")] = readiness;
    BrandsModel brands(server.workplace());
    BrandSidebarModel model(QStringLiteral("b1"), work(shell), &brands, &navigation);
    const auto groups = model.groups();
    EXPECT_EQ(sectionsOf(groups),
              (QStringList {"base:strategy,audience,voice",
                            "identity:logo,colors,typography,photography,graphics,layout,motion",
                            "create:generator,templates,documents,creatives,assets", "ai:context,skills,compliance",
                            "outputs:export,sharing,versions"}));
    EXPECT_EQ(groups[0].title, QStringLiteral("Základ"));
    EXPECT_EQ(groups[3].title, QStringLiteral("Pro AI"));
    // Keyed by section name so that checks need not depend on a row's position in its group.
    QHash<QString, BrandSidebarModel::SectionRow> rows;
    for (const auto& group : groups)
        for (const auto& row : group.rows)
            rows.insert(EnumText::raw(row.section), row);
    // The sections that carry a count have different numbers, so a swapped pair would show.
    // Generator and voice have none and stay at 0.
    const std::pair<const char*, int> counts[] {{"templates", 3}, {"documents", 4}, {"creatives", 5}, {"assets", 6},
                                                {"skills", 7}, {"sharing", 8}, {"generator", 0}, {"voice", 0}};
    for (const auto& [section, count] : counts)
        EXPECT_EQ(rows[QString::fromLatin1(section)].count, count) << section;
    // Below 75 marks a manual section (the first readiness entry counts); 75 is ready enough.
    EXPECT_TRUE(rows[QStringLiteral("strategy")].caution);
    // The spoken value goes with the mark: it gives the percentage for strategy and is empty for
    // audience, which has no mark.
    EXPECT_EQ(rows[QStringLiteral("strategy")].accessibilityValue, QStringLiteral("Hotovo z 74 %"));
    EXPECT_FALSE(rows[QStringLiteral("audience")].caution);
    EXPECT_TRUE(rows[QStringLiteral("audience")].accessibilityValue.isEmpty());
    // Sections outside the manual, and manual sections without an entry, never show the mark.
    EXPECT_FALSE(rows[QStringLiteral("generator")].caution);
    EXPECT_FALSE(rows[QStringLiteral("voice")].caution);
    EXPECT_FALSE(model.overviewRow().caution);
}

TEST_F(BrandSidebarModelTest, HeaderTellsTheManualsState)
{
    // Puts a draft v1.1 into every case, so the cases with an approved version also prove that it
    // comes before the draft.
    const auto withVersions = [](QJsonObject versions, const char* color = "green") {
        QJsonObject shell = TestSupport::shellJSON();
        versions[QStringLiteral("draft")] = QJsonObject {{"label", "v1.1"}, {"changes", 2}, {"sections", QJsonArray {}}};
        shell[QStringLiteral("versions")] = versions;
        QJsonObject brand = shell[QStringLiteral("brand")].toObject();
        brand[QStringLiteral("color")] = QString::fromLatin1(color);
        shell[QStringLiteral("brand")] = brand;
        return shell;
    };
    // With nullopt the key is left out altogether, which is not the same as an empty text.
    const auto approved = [](std::optional<const char*> decidedAs) {
        QJsonObject a {{"id", "v1"}, {"label", "v1.0"}};
        if (decidedAs)
            a[QStringLiteral("decidedAs")] = QString::fromLatin1(*decidedAs);
        return QJsonObject {{"approved", a}};
    };
    BrandsModel brands(server.workplace());
    // Both texts are compared exactly. Only "client" gives the client's wording, while "Client"
    // and a missing key give the team's. "Green" with a capital is no known colour and falls back
    // to blue. Without an approved version the draft's label is shown.
    const std::tuple<QJsonObject, QString, LabelColor> cases[] {
        {withVersions(approved("client"), "violet"), L10n::App::Mac::manualKlient(QStringLiteral("v1.0")), LabelColor::violet},
        {withVersions(approved("Client")), L10n::App::Mac::manualTym(QStringLiteral("v1.0")), LabelColor::green},
        {withVersions(approved(std::nullopt), "Green"), L10n::App::Mac::manualTym(QStringLiteral("v1.0")), LabelColor::blue},
        {withVersions(QJsonObject {}), L10n::BrandApp::versionDraft(QStringLiteral("v1.1")), LabelColor::green},
    };
    for (const auto& [shell, status, color] : cases) {
        BrandSidebarModel model(QStringLiteral("b1"), work(shell), &brands, &navigation);
        const auto header = model.header();
        ASSERT_TRUE(header);
        EXPECT_EQ(header->name, QStringLiteral("Kavárna Ráj"));
        EXPECT_EQ(header->status, status);
        EXPECT_EQ(header->color, color);
        EXPECT_EQ(header->percent, 62);
        EXPECT_EQ(header->percentHelp, QStringLiteral("62 % připraveno"));
    }
}

TEST_F(BrandSidebarModelTest, CurrentSectionFollowsAnyBrandPageAndSelectsThisBrandsRow)
{
    BrandsModel brands(server.workplace());
    BrandSidebarModel model(QStringLiteral("b1"), work(TestSupport::shellJSON()), &brands, &navigation);
    // No brand page is open yet, so there is neither a section nor a selection.
    EXPECT_EQ(model.currentSection(), std::nullopt);
    EXPECT_EQ(model.selection(), std::nullopt);
    navigation.route = SidebarRoute::brand(QStringLiteral("b1"), QStringLiteral("templates"), QStringLiteral("t7"));
    EXPECT_EQ(model.currentSection(), BrandSection::templates);
    // The selection drops the detail t7, so the Templates row stays marked while one template is
    // open.
    EXPECT_EQ(model.selection(), SidebarRoute::brand(QStringLiteral("b1"), QStringLiteral("templates")));
    // Another brand's page still names the section; the selection stays this brand's.
    navigation.route = SidebarRoute::brand(QStringLiteral("b9"), QStringLiteral("export"));
    EXPECT_EQ(model.selection(), SidebarRoute::brand(QStringLiteral("b1"), QStringLiteral("export")));
    navigation.route = SidebarRoute::brandChecks();
    // Brand checks belong to the organisation and not to one brand, so they name no section.
    EXPECT_EQ(model.currentSection(), std::nullopt);
}

TEST_F(BrandSidebarModelTest, SearchLoadsTheBrandListWhenTheFirstSearchStarts)
{
    BrandsModel brands(server.workplace());
    // The brand's shell is not loaded, since searching needs the brand list alone.
    BrandSidebarModel model(QStringLiteral("b1"), std::make_shared<BrandWorkModel>(server.workplace(), QStringLiteral("b1")),
                            &brands, &navigation);
    // Blank text does not start a search and must not cost a request.
    model.searchChanged(QString());
    model.searchChanged(QStringLiteral("  "));
    EXPECT_EQ(server.calls("app"), 0);
    // Still loading: no match yet.
    model.searchChanged(QStringLiteral("k"));
    EXPECT_TRUE(model.matches(QStringLiteral("kun")).isEmpty());
    // searchChanged returns before the list has arrived, so the event loop has to run until the
    // load is done.
    ASSERT_TRUE(QTest::qWaitFor([&] { return brands.loaded(); }));
    EXPECT_EQ(namesOf(model.matches(QStringLiteral("kun"))), (QStringList {"ČERVENÝ Kůň", "Kůň a vůz"}));
    EXPECT_EQ(model.submit(QStringLiteral("kun")), SidebarRoute::brand(QStringLiteral("b1")));
    EXPECT_EQ(model.submit(QStringLiteral("zzz")), std::nullopt);
    // A blank query matches nothing here, unlike visibleBrands in the list model, which then gives
    // every active brand.
    EXPECT_TRUE(model.matches(QString()).isEmpty());
    // Further searches use the loaded list.
    model.searchChanged(QString());
    // Clearing the text and typing again begins a new search, yet the count of requests stays at
    // one.
    model.searchChanged(QStringLiteral("m"));
    EXPECT_EQ(server.calls("app"), 1);
}

} // namespace
