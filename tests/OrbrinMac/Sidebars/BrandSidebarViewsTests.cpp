/*
 * Drives the brand sidebars through real widgets against a local brands server: each test shows a
 * SidebarView for a route, clicks rows or types into the search field, and checks the rows and the
 * route that result. The fixture holds the server, settings, navigation and order store, and a
 * context that points the view at them. A test sets the route, the organisation id or a server
 * failure first, calls sidebar(), and lets settle() run queued work before it looks at the
 * outcome. Since navigation and loading can change the sidebar's content, the tests ask for
 * placeView() again after such steps.
 */
#include "OrbrinCore/Localisation/L10n/Ads.h"
#include "OrbrinCore/Localisation/L10n/App.h"
#include "OrbrinCore/Localisation/L10n/BrandApp.h"
#include "OrbrinKit/Workplace/WorkChanges.h"
#include "OrbrinMac/Design/OrbrinIcon.h"
#include "OrbrinMac/Sidebars/BrandSidebarViews.h"
#include "OrbrinMac/Sidebars/SidebarParts.h"
#include "OrbrinMac/Sidebars/SidebarView.h"
#include "tests/OrbrinKit/Brands/BrandsServer.h"
#include "tests/OrbrinKit/Sidebars/FakeSidebarNavigation.h"

#include <QApplication>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using TestSupport::brandJSON;

// Runs queued work and lets the local server answer.
void settle(const std::function<bool()>& until = {})
{
    // One round can queue work for the next, so several rounds run. None of them waits for
    // anything that has not arrived yet.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    // Server answers need real waiting. If the condition stays false until the default timeout of
    // qWaitFor, the test is marked as failed but goes on.
    if (until) {
        EXPECT_TRUE(QTest::qWaitFor(until));
    }
    // The condition can turn true in the middle of an update, so the work queued by that change
    // runs before the caller looks.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// Keeps the order of the view's rows, so comparing the result checks order as well as content.
QStringList rowIds(const SidebarListView* view)
{
    QStringList out;
    for (const SidebarRow* row : view->rows())
        out.append(row->objectName());
    return out;
}

// An order store without memory: loading finds no saved order and saving drops the list. Neither
// suspends, so the rows come in the sidebar's own order and no test leaves an order to the next.
class NoOrders final : public SpaceOrderStore {
public:
    QCoro::Task<std::optional<QStringList>> load(QString, QString, Supabase::CancelToken) override
    {
        co_return std::nullopt;
    }
    QCoro::Task<> save(QStringList, QString, QString, Supabase::CancelToken) override { co_return; }
};

class BrandSidebarViewsTest : public ::testing::Test {
protected:
    BrandSidebarViewsTest()
    {
        // The third brand carries an extra true flag. The tests expect it to be left out of the
        // list, the count of 2 and the search, although its name also contains the searched word.
        server.brands = {brandJSON("b1", "Kavárna Ráj", "teal"), brandJSON("b2", "Pekárna", "red"),
                         brandJSON("old", "Stará kavárna", "red", true)};
        context.workplace = server.workplace();
        context.workplace.org.agency = true;
        context.workplace.org.role = OrgRole::admin;
        // Only two entries are configured for the brand app, yet the sidebar is expected to list
        // the brand checks as well.
        context.workplace.org.navigation.apps = {{QStringLiteral("brand"), {QStringLiteral("brands"), QStringLiteral("brandAssets")}}};
        // The context keeps plain pointers to the fixture's members. It is declared last and so
        // goes first, before anything it points to.
        context.navigation = &navigation;
        context.changes = &WorkChanges::shared();
        context.orders = &orders;
    }

    // Waits until the shared work model of the brand has finished loading.
    void shellSettled(const char* brandId)
    {
        // The shared model is looked up by workplace and brand, so a test that changes the
        // organisation id must do so before this call, or it would wait on a different model.
        const auto work = BrandWorkModel::shared(context.workplace, QString::fromLatin1(brandId));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !work->loading(); }));
    }

    // Builds and shows the view for the route and context as they stand, so tests change those
    // beforehand. Each call replaces the settings object, which makes one view per test the rule.
    std::unique_ptr<SidebarView> sidebar()
    {
        // An ini file in the temporary directory keeps the tests away from the user's own settings
        // and starts each test empty.
        defaults = std::make_unique<QSettings>(dir.filePath(QStringLiteral("defaults.ini")), QSettings::IniFormat);
        context.defaults = defaults.get();
        auto view = std::make_unique<SidebarView>(context);
        view->resize(SidebarView::fixedWidth, 900);
        view->show();
        settle();
        return view;
    }

    TestSupport::BrandsServer server;
    QTemporaryDir dir;
    std::unique_ptr<QSettings> defaults;
    FakeSidebarNavigation navigation;
    NoOrders orders;
    SidebarContext context;
};

TEST_F(BrandSidebarViewsTest, BrandsSidebarListsEntryPointsAndBrands)
{
    navigation.route = SidebarRoute::moduleItem(MoreItem::brands);
    auto view = sidebar();
    // The place follows from the route alone and can be checked before the brands have loaded; the
    // brand rows need the wait below.
    ASSERT_EQ(view->frame()->place(), SidebarPlace::brands());
    settle([&] { return view->placeView()->row(QStringLiteral("sidebar.brand.b1")) != nullptr; });
    SidebarListView* place = view->placeView();
    ASSERT_EQ(place->objectName(), QStringLiteral("sidebar.place.brands"));
    EXPECT_EQ(place->accessibleName(), L10n::BrandApp::app());
    EXPECT_EQ(rowIds(place), (QStringList {"sidebar.brands", "sidebar.brandAssets", "sidebar.brandChecks",
                                           "sidebar.brand.b1", "sidebar.brand.b2"}));
    SidebarRow* all = place->row(QStringLiteral("sidebar.brands"));
    EXPECT_TRUE(all->isSelected());
    EXPECT_EQ(all->iconAsset(), QStringLiteral("orbrin.tag.fill"));
    // The count covers the brands listed, two of the three on the server.
    EXPECT_EQ(all->countText(), QStringLiteral("2"));
    EXPECT_EQ(place->row(QStringLiteral("sidebar.brandAssets"))->iconAsset(),
              OrbrinIcon::assetName(OrbrinIcon::Name::picture));
    // A brand row always shows the filled palette.
    SidebarRow* brand = place->row(QStringLiteral("sidebar.brand.b1"));
    EXPECT_FALSE(brand->isSelected());
    EXPECT_EQ(brand->iconAsset(), QStringLiteral("orbrin.palette.fill"));

    QTest::mouseClick(place->row(QStringLiteral("sidebar.brandChecks")), Qt::LeftButton);
    settle();
    EXPECT_EQ(navigation.route, SidebarRoute::brandChecks());
    // The checks page stays in the brands sidebar; its row is now the selected one.
    ASSERT_EQ(view->placeView()->objectName(), QStringLiteral("sidebar.place.brands"));
    EXPECT_TRUE(view->placeView()->row(QStringLiteral("sidebar.brandChecks"))->isSelected());
    // The starting route was assigned directly, so the click on the checks row is the first
    // recorded move.
    EXPECT_EQ(navigation.gone.size(), 1);
    // Choosing the row of the page shown adds nothing.
    QTest::mouseClick(view->placeView()->row(QStringLiteral("sidebar.brandChecks")), Qt::LeftButton);
    settle();
    EXPECT_EQ(navigation.gone.size(), 1);

    auto* back = view->placeView()->findChild<SidebarBackRow*>();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->accessibleName(), L10n::App::Mac::zpetNaOrganizaci());
    ASSERT_NE(back->findChild<QLabel*>(), nullptr);
    EXPECT_EQ(back->findChild<QLabel*>()->text(), QStringLiteral("Acme"));
    QTest::mouseClick(back, Qt::LeftButton);
    settle();
    EXPECT_EQ(navigation.route, SidebarRoute::top(QStringLiteral("home")));
    EXPECT_EQ(view->placeView()->objectName(), QStringLiteral("sidebar.place.organization"));
}

TEST_F(BrandSidebarViewsTest, BrandsSearchFiltersAndReturnOpensTheFirstMatch)
{
    navigation.route = SidebarRoute::moduleItem(MoreItem::brands);
    auto view = sidebar();
    settle([&] { return view->placeView()->row(QStringLiteral("sidebar.brand.b1")) != nullptr; });
    QLineEdit* edit = view->searchField()->edit();
    // Upper case without accents still finds "Kavárna Ráj", so matching ignores both case and
    // diacritics.
    QTest::keyClicks(edit, QStringLiteral("KAVARNA"));
    settle();
    EXPECT_EQ(rowIds(view->placeView()), QStringList {"sidebar.brand.b1"});
    QTest::keyClick(edit, Qt::Key_Return);
    settle();
    EXPECT_EQ(navigation.route, SidebarRoute::brand(QStringLiteral("b1")));
    EXPECT_TRUE(edit->text().isEmpty());
    // The brand's overview brings its own sidebar.
    EXPECT_EQ(view->frame()->place(), SidebarPlace::brand(QStringLiteral("b1")));
    EXPECT_EQ(view->placeView()->objectName(), QStringLiteral("sidebar.place.brand"));

    // The same view goes back to the list, and the search field outlives the change of place, so
    // the edit pointer stays usable.
    navigation.go(SidebarRoute::moduleItem(MoreItem::brands));
    settle([&] { return view->placeView()->row(QStringLiteral("sidebar.brand.b1")) != nullptr; });
    QTest::keyClicks(edit, QStringLiteral("zzz"));
    settle();
    EXPECT_TRUE(view->placeView()->rows().isEmpty());
    EXPECT_NE(view->placeView()->findChild<QLabel*>(QStringLiteral("sidebar.empty")), nullptr);
    QTest::keyClick(edit, Qt::Key_Return);
    settle();
    // With no match, Return has nothing to open and the route stays as it was.
    EXPECT_EQ(navigation.route, SidebarRoute::moduleItem(MoreItem::brands));
}

TEST_F(BrandSidebarViewsTest, BrandSidebarShowsHeaderSectionsAndMarks)
{
    // An organisation of its own, so that the shared brand work models are new.
    context.workplace.org.id = QStringLiteral("view-org");
    // The route points at a detail page, t1, inside the templates section, so that selection and
    // clicks can be checked one level below the section.
    navigation.route = SidebarRoute::brand(QStringLiteral("b1"), QStringLiteral("templates"), QStringLiteral("t1"));
    auto view = sidebar();
    ASSERT_EQ(view->frame()->place(), SidebarPlace::brand(QStringLiteral("b1")));
    auto* place = qobject_cast<BrandSidebarView*>(view->placeView());
    ASSERT_NE(place, nullptr);
    // The header card exists only once the brand's data has arrived. The content may be replaced
    // meanwhile, so the pointer taken above is fetched again afterwards.
    settle([&] { return view->placeView() && qobject_cast<BrandSidebarView*>(view->placeView())->headerCard(); });
    place = qobject_cast<BrandSidebarView*>(view->placeView());
    ASSERT_NE(place->headerCard(), nullptr);
    EXPECT_EQ(place->headerCard()->nameLabel()->text(), QStringLiteral("Kavárna Ráj"));
    EXPECT_EQ(place->headerCard()->statusLabel()->text(), L10n::BrandApp::versionDraft(QStringLiteral("v1.1")));
    EXPECT_TRUE(place->headerCard()->percentLabel()->text().contains(QStringLiteral("62")));
    EXPECT_EQ(place->headerCard()->percentLabel()->toolTip(), QStringLiteral("62 % připraveno"));

    // All sections for this role: 22 rows, against 15 in the test where the brand's data fails to
    // load.
    EXPECT_EQ(place->rows().size(), 22);
    // The row of the current section stays selected on its detail page; choosing it changes nothing.
    SidebarRow* templates = place->row(QStringLiteral("sidebar.brandSection.templates"));
    ASSERT_NE(templates, nullptr);
    EXPECT_TRUE(templates->isSelected());
    EXPECT_EQ(templates->countText(), QStringLiteral("3"));
    QTest::mouseClick(templates, Qt::LeftButton);
    settle();
    EXPECT_TRUE(navigation.gone.isEmpty());
    SidebarRow* strategy = place->row(QStringLiteral("sidebar.brandSection.strategy"));
    // The mark belongs to a section in progress: strategy, at 74 %, shows it and audience does
    // not.
    EXPECT_TRUE(strategy->markShown());
    EXPECT_EQ(strategy->accessibleDescription(), QStringLiteral("Hotovo z 74 %"));
    EXPECT_FALSE(place->row(QStringLiteral("sidebar.brandSection.audience"))->markShown());

    QTest::mouseClick(strategy, Qt::LeftButton);
    settle();
    EXPECT_EQ(navigation.route, SidebarRoute::brand(QStringLiteral("b1"), QStringLiteral("strategy")));
    EXPECT_TRUE(view->placeView()->row(QStringLiteral("sidebar.brandSection.strategy"))->isSelected());
    EXPECT_EQ(view->placeView()->row(QStringLiteral("sidebar.brandSection.strategy"))->iconAsset(),
              QStringLiteral("orbrin.compass.fill"));

    // Searching replaces the sections by the organisation's matching brands.
    QLineEdit* edit = view->searchField()->edit();
    QTest::keyClicks(edit, QStringLiteral("pek"));
    // Matches come from the organisation's brand list, not from the open brand, so the row can
    // appear only after that list has been answered.
    settle([&] { return view->placeView()->row(QStringLiteral("sidebar.brand.b2")) != nullptr; });
    EXPECT_EQ(rowIds(view->placeView()), QStringList {"sidebar.brand.b2"});
    EXPECT_EQ(qobject_cast<BrandSidebarView*>(view->placeView())->headerCard(), nullptr);
    QTest::keyClick(edit, Qt::Key_Return);
    settle();
    // The match opens on its overview; the strategy section of the previous brand is not carried
    // over.
    EXPECT_EQ(navigation.route, SidebarRoute::brand(QStringLiteral("b2")));
    EXPECT_TRUE(edit->text().isEmpty());

    auto* back = view->placeView()->findChild<SidebarBackRow*>();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->accessibleName(), L10n::BrandApp::backToBrands());
    EXPECT_EQ(back->findChild<QLabel*>()->text(), L10n::Ads::allBrands());
    QTest::mouseClick(back, Qt::LeftButton);
    settle([&] { return view->placeView()->row(QStringLiteral("sidebar.brand.b1")) != nullptr; });
    EXPECT_EQ(navigation.route, SidebarRoute::moduleItem(MoreItem::brands));
    // Opening b2 started a load in its shared model. Waiting for its end keeps the request from
    // running on after the fixture's server is gone.
    shellSettled("b2");
}

TEST_F(BrandSidebarViewsTest, BrandSidebarWithoutShellShowsTheSectionsOfAReader)
{
    context.workplace.org.id = QStringLiteral("failing-org");
    // Set before the view exists, so that its first requests already get the 500 answer.
    server.failure = {{500, QByteArrayLiteral(R"({"error":"boom"})")}};
    navigation.route = SidebarRoute::brand(QStringLiteral("b1"));
    auto view = sidebar();
    shellSettled("b1");
    // The end of loading is known to the model first; the view needs further event rounds to
    // follow it.
    settle();
    auto* place = qobject_cast<BrandSidebarView*>(view->placeView());
    ASSERT_NE(place, nullptr);
    EXPECT_EQ(place->headerCard(), nullptr);
    // Without the brand's data the view falls back to the 15 sections of a reader, with neither
    // templates nor the AI group, although the organisation role is admin.
    EXPECT_EQ(place->rows().size(), 15);
    EXPECT_TRUE(place->row(QStringLiteral("sidebar.brandSection.overview"))->isSelected());
    EXPECT_EQ(place->row(QStringLiteral("sidebar.brandSection.templates")), nullptr);
    EXPECT_EQ(place->findChild<SidebarGroup*>(QStringLiteral("sidebar.group.ai")), nullptr);

    // A failed brand list leaves the search showing no match.
    shellSettled("b1");
    auto* brandsModel = view->findChild<BrandsModel*>();
    ASSERT_NE(brandsModel, nullptr);
    QTest::keyClicks(view->searchField()->edit(), QStringLiteral("k"));
    // No row will ever appear here, so the wait is for the model's error instead.
    settle([&] { return brandsModel->error() != nullptr; });
    EXPECT_FALSE(brandsModel->loaded());
    EXPECT_TRUE(view->placeView()->rows().isEmpty());
    EXPECT_NE(view->placeView()->findChild<QLabel*>(QStringLiteral("sidebar.empty")), nullptr);
}

} // namespace
