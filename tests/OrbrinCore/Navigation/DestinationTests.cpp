/*
 * Tests the places a user can navigate to: how a Destination is stored as JSON and read back, its
 * key, its mapping to and from web pages, and its title and icon. samples() supplies a broad set
 * of places to the round-trip and title tests, while account() supplies the organizations and
 * spaces needed to turn ids into web slugs and back. Title keys are also checked against the
 * catalogue for English texts, and the last test covers the numbering of placeholders in literal
 * formats.
 */
#include "OrbrinCore/JSON/JSONCodec.h"
#include "OrbrinCore/Localisation/L10nTable.h"
#include "OrbrinCore/Navigation/Destination.h"
#include "OrbrinCore/Navigation/DestinationTitles.h"
#include "OrbrinCore/Records/Account.h"

#include <QJsonDocument>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// Text that doesn't parse gives an empty object rather than an error, so a typo in an expected
// literal shows up as a mismatch with {}.
QJsonObject json(const char* text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

// Lists the plain kinds followed by places that carry a route or an id. Entries must stay pairwise
// different, because the round-trip test compares the list's length with the number of distinct
// keys.
QList<Destination> samples()
{
    QList<Destination> list;
    for (const auto& [name, kind] : Destination::plainKinds())
        list.append(Destination(kind));
    // Several entries differ in a single detail: tasks 12 and 13, a deal and a company with the
    // same id, an automation with true and false, a new automation with and without a value. A key
    // or comparison that ignored such a detail would make two of them collapse into one.
    list += QList<Destination> {Destination::space("s1"), Destination::project("s1"), Destination::item("i1"),
        Destination::task({"s1", 12}), Destination::task({"s1", 13}),
        Destination::spacesMore(SpacesRoute::shelf(SpacesShelf::recent)),
        Destination::spacesMore(SpacesRoute::section("s1", SpaceSection::files)),
        Destination::spacesMore(SpacesRoute::event("s1", "e1")), Destination::spacesMore(SpacesRoute::sharedWithMe()),
        Destination::crmMore({CRMRoute::Kind::deal, "d1"}), Destination::crmMore({CRMRoute::Kind::company, "d1"}),
        Destination::crmMore({CRMRoute::Kind::forecast, {}}), Destination::crmMore({CRMRoute::Kind::retainers, {}}),
        Destination::work(WorkRoute::plain(WorkRoute::Kind::timeMonth)),
        Destination::work(WorkRoute::financeProject("p1", "Web")), Destination::work(WorkRoute::reportsCustom("q=1")),
        Destination::marketing(MarketingRoute::automation("a1", true)),
        Destination::marketing(MarketingRoute::automation("a1", false)),
        Destination::marketing(MarketingRoute::newAutomation(std::nullopt)),
        Destination::marketing(MarketingRoute::newAutomation(QStringLiteral("r1"))),
        Destination::marketing(MarketingRoute::adAccounts()),
        Destination::brand(BrandRoute::brand("b1", BrandSection::logo)),
        Destination::brand(BrandRoute::brand("b1", BrandSection::exportSection, QStringLiteral("x"))),
        Destination::brand(BrandRoute::checks()), Destination::personal(PersonalRoute::review),
        Destination::personal(PersonalRoute::organizations)};
    return list;
}

TEST(Destination, EveryPlaceRoundTripsAndUnequalPlacesDiffer)
{
    const QList<Destination> all = samples();
    QSet<QString> keys;
    QSet<Destination> set;
    for (const Destination& d : all) {
        const QJsonObject stored = d.toJSON();
        // The stored object is printed on failure, because it shows which field was lost on the
        // way.
        EXPECT_EQ(Destination::fromJSON(stored), d) << QJsonDocument(stored).toJson().constData();
        keys.insert(d.key());
        set.insert(d);
    }
    // Equal sizes mean that no two samples share a key. The set checks the same for operator==
    // together with the hash.
    EXPECT_EQ(keys.size(), all.size());
    EXPECT_EQ(set.size(), all.size());
    // A freshly built task must be found, which requires the hash to depend on the value alone.
    EXPECT_TRUE(set.contains(Destination::task({"s1", 12})));
}

TEST(Destination, StoredShapes)
{
    // These literals fix the stored layout, so places saved earlier stay readable. A change that
    // merely keeps the round trip working would pass the test above but fail here.
    EXPECT_EQ(Destination(Destination::Kind::home).toJSON(), json(R"({"kind":"home"})"));
    EXPECT_EQ(Destination::task({"S", 12}).toJSON(), json(R"({"kind":"task","route":{"spaceId":"S","seq":12}})"));
    // A personal route is a bare string, unlike the routes below, which are objects with the case
    // name as their one key.
    EXPECT_EQ(Destination::personal(PersonalRoute::review).toJSON(), json(R"({"kind":"personal","route":"review"})"));
    EXPECT_EQ(Destination::space("x").toJSON(), json(R"({"kind":"space","id":"x"})"));
    // An absent optional is left out of the object, not written as null.
    EXPECT_EQ(Destination::marketing(MarketingRoute::newAutomation(std::nullopt)).toJSON(),
        json(R"({"kind":"marketing","route":{"newAutomation":{}}})"));
    // Values without a label are stored as "_0" and "_1" in order, whereas labelled ones, as in
    // the finance project below, use their names.
    EXPECT_EQ(Destination::brand(BrandRoute::brand("b", BrandSection::logo)).toJSON(),
        json(R"({"kind":"brand","route":{"brand":{"_0":"b","_1":"logo"}}})"));
    EXPECT_EQ(Destination::work(WorkRoute::financeProject("p", "n")).toJSON(),
        json(R"({"kind":"work","route":{"financeProject":{"id":"p","name":"n"}}})"));
    EXPECT_EQ(Destination::spacesMore(SpacesRoute::section("s", SpaceSection::files)).toJSON(),
        json(R"({"kind":"spacesMore","route":{"section":{"_0":"s","_1":"files"}}})"));
    // A case that carries no value still gets an empty object, since its name has to be a key.
    EXPECT_EQ(Destination::crmMore({CRMRoute::Kind::forecast, {}}).toJSON(),
        json(R"({"kind":"crmMore","route":{"forecast":{}}})"));
}

TEST(Destination, UnreadablePlaces)
{
    // A null description means that the wording isn't checked for that case, just the kind of
    // error.
    struct Case {
        const char* json;
        JSONCodec::DecodingError::Kind kind;
        const char* description;
    };
    using K = JSONCodec::DecodingError::Kind;
    // An unknown kind is corrupt data, while a kind without its id or route is a missing key. A
    // route object must hold exactly one known case: two known names fail, and so does a single
    // unknown one, which counts as none. Unknown enum values inside a route are again corrupt
    // data.
    const Case cases[] = {
        {R"({"kind":"dashboard"})", K::dataCorrupted, "Unknown place dashboard"},
        {R"({"kind":"space"})", K::keyNotFound, nullptr},
        {R"({"kind":"task","id":"x"})", K::keyNotFound, nullptr},
        {R"({"id":"x"})", K::keyNotFound, nullptr},
        {R"({"kind":"crmMore","route":{"deal":{"_0":"a"},"company":{"_0":"b"}}})", K::typeMismatch,
            "Invalid number of keys found, expected one."},
        {R"({"kind":"crmMore","route":{"other":{}}})", K::typeMismatch, "Invalid number of keys found, expected one."},
        {R"({"kind":"spacesMore","route":{"shelf":{"_0":"nope"}}})", K::dataCorrupted, nullptr},
        {R"({"kind":"personal","route":"nobody"})", K::dataCorrupted, nullptr},
        {R"({"kind":"brand","route":{"brand":{"_0":"b"}}})", K::keyNotFound, nullptr},
    };
    for (const Case& c : cases) {
        try {
            Destination::fromJSON(json(c.json));
            // Reached when nothing was thrown, which would otherwise let the case pass unnoticed.
            ADD_FAILURE() << c.json;
        } catch (const JSONCodec::DecodingError& e) {
            EXPECT_EQ(e.kind(), c.kind) << c.json;
            if (c.description) {
                EXPECT_EQ(e.description(), QString::fromUtf8(c.description)) << c.json;
            }
        }
        // The same input read through KeptDestination must not throw but give an empty value, so
        // one unreadable place can't break the reading of whatever holds it.
        EXPECT_EQ(KeptDestination::fromJSON(json(c.json)).value, std::nullopt) << c.json;
    }
    try {
        Destination::fromJSON(json(R"({"kind":"dashboard"})"));
    } catch (const JSONCodec::DecodingError& e) {
        // The path names the field that failed. The loop above already proves that this input
        // throws, so the catch is reached.
        EXPECT_EQ(e.path(), QStringLiteral("kind"));
    }
}

TEST(Destination, LenientReadings)
{
    // Unknown names beside a known one are ignored, so the one-key rule counts known cases alone.
    EXPECT_EQ(Destination::fromJSON(json(R"({"kind":"crmMore","route":{"forecast":{},"extra":1}})")),
        Destination::crmMore({CRMRoute::Kind::forecast, {}}));
    // An empty value is written as home. Reading it back therefore gives home, and the emptiness
    // doesn't survive a save.
    EXPECT_EQ(KeptDestination {}.toJSON(), json(R"({"kind":"home"})"));
    EXPECT_EQ(KeptDestination::fromJSON(KeptDestination {}.toJSON()).value, Destination(Destination::Kind::home));
    // Missing and present are different places here, which a comparison of the case name alone
    // would miss.
    EXPECT_NE(Destination::marketing(MarketingRoute::newAutomation(std::nullopt)),
        Destination::marketing(MarketingRoute::newAutomation(QStringLiteral("r"))));
}

TEST(Destination, Keys)
{
    // An id follows the kind after a dot; a plain place uses the bare kind name.
    EXPECT_EQ(Destination::project("p1").key(), QStringLiteral("project.p1"));
    EXPECT_EQ(Destination(Destination::Kind::calendar).key(), QStringLiteral("calendar"));
    EXPECT_EQ(Destination(Destination::Kind::gettingStarted).key(), QStringLiteral("gettingStarted"));
}

// Builds two organizations with one space each. Having a space in the second one lets the tests
// show what happens when a slug belongs to an organization other than the current one.
Account account()
{
    Organization a;
    a.id = "oa";
    a.slug = "acme";
    Organization b;
    b.id = "ob";
    b.slug = "beta";
    Space s1;
    s1.id = "s1";
    s1.orgId = "oa";
    s1.slug = "design";
    Space s2;
    s2.id = "s2";
    s2.orgId = "ob";
    s2.slug = "elsewhere";
    Account acc;
    acc.orgs = {a, b};
    acc.spaces = {s1, s2};
    return acc;
}

TEST(Destination, WebPlaces)
{
    using W = PlatformWebPlace::Kind;
    const Account acc = account();
    // Some places have no web page of their own and open the nearest one: the forecast opens
    // deals, and the list of organizations opens home.
    EXPECT_EQ(Destination::crmMore({CRMRoute::Kind::forecast, {}}).webPlace(acc), PlatformWebPlace::plain(W::deals));
    EXPECT_EQ(Destination::personal(PersonalRoute::organizations).webPlace(acc), PlatformWebPlace::plain(W::home));
    // An item carries just its id, without the space that its web address needs, so it has no web
    // place.
    EXPECT_EQ(Destination::item("i").webPlace(acc), std::nullopt);
    EXPECT_EQ(Destination(Destination::Kind::agent).webPlace(acc), std::nullopt);
    // Web addresses use slugs, so the id is looked up in the account: "s1" becomes "design". An id
    // the account doesn't hold gives no place.
    EXPECT_EQ(Destination::space("s1").webPlace(acc), PlatformWebPlace::space("design"));
    EXPECT_EQ(Destination::space("gone").webPlace(acc), std::nullopt);
    // A task leads to its space, and the number 3 is dropped, so this direction can't be reversed.
    EXPECT_EQ(Destination::task({"s1", 3}).webPlace(acc), PlatformWebPlace::space("design"));
    EXPECT_EQ(Destination(Destination::Kind::brandAssets).webPlace(acc), PlatformWebPlace::plain(W::brandAssets));
    EXPECT_EQ(Destination::crmMore({CRMRoute::Kind::person, "p"}).webPlace(acc),
        PlatformWebPlace::record(W::person, "p"));

    const Organization acme = acc.orgs[0];
    // The item is identified by its id alone; the slug "any" matches no space and that doesn't
    // matter.
    EXPECT_EQ(Destination::fromWebPlace(PlatformWebPlace::item("any", "i"), acme, acc), Destination::item("i"));
    // Space slugs are searched across the account: "elsewhere" belongs to the second organization
    // and is still found with acme as the current one.
    EXPECT_EQ(Destination::fromWebPlace(PlatformWebPlace::space("elsewhere"), acme, acc), Destination::space("s2"));
    EXPECT_EQ(Destination::fromWebPlace(PlatformWebPlace::space("none"), acme, acc), std::nullopt);
    // Every plain destination but the assistant maps there and back.
    for (const auto& [name, kind] : Destination::plainKinds()) {
        const auto place = Destination(kind).webPlace(acc);
        if (kind == Destination::Kind::agent) {
            EXPECT_FALSE(place);
            continue;
        }
        // Has to be an assertion that ends the test, because the place is dereferenced right after
        // it.
        ASSERT_TRUE(place) << name;
        EXPECT_EQ(Destination::fromWebPlace(*place, acme, acc), Destination(kind)) << name;
    }
}

TEST(DestinationTitles, TitlesAndIcons)
{
    using DT = Destination;
    // The title key and the resource key may differ: the spaces page is titled "Všechny prostory"
    // while its resource is "Prostory". The shelf with everything uses the longer text as its
    // resource.
    EXPECT_EQ(DestinationTitles::titleKey(DT(DT::Kind::spaces)), QStringLiteral("Všechny prostory"));
    EXPECT_EQ(DestinationTitles::resourceKey(DT(DT::Kind::spaces)), QStringLiteral("Prostory"));
    const DT allShelf = DT::spacesMore(SpacesRoute::shelf(SpacesShelf::all));
    EXPECT_EQ(DestinationTitles::resourceKey(allShelf), QStringLiteral("Všechny prostory"));
    EXPECT_EQ(DestinationTitles::icon(allShelf), QStringLiteral("layers"));
    // The title key of a space is a general word; it doesn't depend on the id, and no account is
    // passed in to find the real name.
    EXPECT_EQ(DestinationTitles::titleKey(DT::space("x")), QStringLiteral("Prostory"));
    EXPECT_EQ(DestinationTitles::icon(DT::space("x")), QStringLiteral("folder"));
    EXPECT_EQ(DestinationTitles::icon(DT(DT::Kind::time)), QStringLiteral("timer"));
    EXPECT_EQ(DestinationTitles::icon(DT::work(WorkRoute::plain(WorkRoute::Kind::timeMonth))), QStringLiteral("calendarDays"));
    EXPECT_EQ(DestinationTitles::resourceKey(DT::work(WorkRoute::plain(WorkRoute::Kind::timeTeam))),
        QStringLiteral("Výkazy – tým a schvalování"));
    EXPECT_EQ(DestinationTitles::titleKey(DT::crmMore({CRMRoute::Kind::retainers, {}})), QStringLiteral("Paušály"));
    EXPECT_EQ(DestinationTitles::icon(DT::crmMore({CRMRoute::Kind::forecast, {}})), QStringLiteral("barChart3"));
    EXPECT_EQ(DestinationTitles::titleKey(DT::marketing(MarketingRoute::newAutomation(QStringLiteral("r")))),
        QStringLiteral("Nová automatizace"));
    EXPECT_EQ(DestinationTitles::icon(DT::brand(BrandRoute::checks())), QStringLiteral("shieldCheck"));
    EXPECT_EQ(DestinationTitles::resourceKey(DT::spacesMore(SpacesRoute::section("s", SpaceSection::chat))),
        QStringLiteral("Chat prostoru"));
    // No exact text is expected here, just that every sample has an icon and a title, agents
    // included.
    for (const Destination& d : samples()) {
        EXPECT_FALSE(DestinationTitles::icon(d).isEmpty()) << d.key().toStdString();
        EXPECT_FALSE(DestinationTitles::title(d).isEmpty()) << d.key().toStdString();
    }
}

// Titles are Czech keys of the catalogue: every one of them has an English text.
TEST(DestinationTitles, EveryTitleKeyHasAnEnglishText)
{
    QList<Destination> all = samples();
    // Walks the enum by casting integers, which relies on its values running from 0 without gaps
    // and on the named one being the last. A value added after it is not visited until the bound
    // is moved; the three loops below depend on the same rule.
    for (int i = 0; i <= static_cast<int>(SpacesShelf::archived); ++i)
        all.append(Destination::spacesMore(SpacesRoute::shelf(static_cast<SpacesShelf>(i))));
    for (int i = 0; i <= static_cast<int>(SpaceSection::trash); ++i)
        all.append(Destination::spacesMore(SpacesRoute::section("s1", static_cast<SpaceSection>(i))));
    for (int i = 0; i <= static_cast<int>(WorkRoute::Kind::reportsClient); ++i)
        all.append(Destination::work(WorkRoute::plain(static_cast<WorkRoute::Kind>(i))));
    for (int i = 0; i <= static_cast<int>(BrandSection::versions); ++i)
        all.append(Destination::brand(BrandRoute::brand("b1", static_cast<BrandSection>(i))));
    QStringList missing;
    for (const Destination& d : all) {
        // An agent's title is its name (or a catalogue text), not a key.
        if (d.kind == Destination::Kind::agent)
            continue;
        for (const QString& key : {DestinationTitles::titleKey(d), DestinationTitles::resourceKey(d)})
            if (!key.isEmpty() && !L10nTable::hasLocalization(key, L10nTable::Language::en))
                missing.append(key);
    }
    // Many places share a title, so one absent text would otherwise be listed repeatedly.
    missing.removeDuplicates();
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QStringLiteral(", ")).toStdString();
}

TEST(L10nLiteral, PlaceholdersNumberedInOrder)
{
    // Unnumbered placeholders get their position in reading order, so "%@ · %lld" becomes "%1$@ ·
    // %2$lld". Escaped %% takes no number, formats already numbered stay as they are, and a lone %
    // at the end is kept.
    const std::pair<const char*, const char*> cases[] {
        {"Šablona: %@ · %lld položek", "Šablona: %1$@ · %2$lld položek"},
        {"Hotovo z %lld %%", "Hotovo z %1$lld %%"},
        {"%1$@ a %2$lld", "%1$@ a %2$lld"},
        {"100 %% bez", "100 %% bez"},
        {"konec %", "konec %"},
    };
    for (const auto& [format, expected] : cases)
        EXPECT_EQ(L10nTable::positionalFormat(QString::fromUtf8(format)), QString::fromUtf8(expected)) << format;
    // Without a catalogue text the Czech itself is the format.
    EXPECT_EQ(L10nTable::literal("Nic takového: %@ (%lld)", {L10nTable::Argument::text(QStringLiteral("x")),
                                                              L10nTable::Argument::number(2)}),
              QStringLiteral("Nic takového: x (2)"));
}

} // namespace
