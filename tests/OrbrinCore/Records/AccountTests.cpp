/*
 * Pins down the rules of the signed-in account's records: lookups and parent/child organisations,
 * time tracking, time zone, profile values, and the JSON forms of roles, space kinds, capabilities
 * and navigation. The org() and space() builders fill in just the fields the lookups need, and
 * each test assembles a small Account from them. The last test covers the mapping that turns raw
 * profile values into permitted ones, where out-of-range input becomes a default instead of an
 * error. That mapping and the JSON decoder treat unknown space kinds differently, so the two must
 * not be merged without care.
 */
#include "OrbrinCore/Records/Account.h"
#include "OrbrinCore/Session/SessionContextMapping.h"
#include "OrbrinCore/JSON/JSONCodec.h"

#include <gtest/gtest.h>

namespace {

// The slug is derived from the id, so "o1" can be found as "o1-slug". Without a parent argument
// the organisation is top-level.
Organization org(const QString& id, std::optional<QString> parent = std::nullopt, QStringList modules = {})
{
    Organization o;
    o.id = id;
    o.slug = id + QStringLiteral("-slug");
    o.parentId = std::move(parent);
    o.modules = std::move(modules);
    return o;
}

// Defaults to a client space seen by staff, so a test has to ask for the personal or non-staff
// cases explicitly.
Space space(const QString& id, const QString& orgId, SpaceKind kind = SpaceKind::client, bool staff = true)
{
    Space s;
    s.id = id;
    s.orgId = orgId;
    s.kind = kind;
    s.isStaff = staff;
    return s;
}

} // namespace

TEST(Account, LooksUpOrganisationsAndSpaces)
{
    Account a;
    a.orgs = {org(QStringLiteral("o1")), org(QStringLiteral("o2"))};
    a.spaces = {space(QStringLiteral("s1"), QStringLiteral("o2"))};
    EXPECT_EQ(a.org(QStringLiteral("o2"))->id, QStringLiteral("o2"));
    EXPECT_FALSE(a.org(QStringLiteral("o3")));
    EXPECT_EQ(a.orgBySlug(QStringLiteral("o1-slug"))->id, QStringLiteral("o1"));
    EXPECT_EQ(a.space(QStringLiteral("s1"))->orgId, QStringLiteral("o2"));
    EXPECT_FALSE(a.space(QStringLiteral("o1")));
}

TEST(Account, FamilyHoldsDirectChildrenOnly)
{
    // p is the parent of c, and c of g, which makes g a grandchild that p's family must leave out.
    // The organisation "self" names itself as its parent.
    Account a;
    a.orgs = {org(QStringLiteral("p")), org(QStringLiteral("c"), QStringLiteral("p")),
              org(QStringLiteral("g"), QStringLiteral("c")), org(QStringLiteral("self"), QStringLiteral("self"))};
    a.spaces = {space(QStringLiteral("sp"), QStringLiteral("p")), space(QStringLiteral("sc"), QStringLiteral("c")),
                space(QStringLiteral("sg"), QStringLiteral("g")), space(QStringLiteral("ss"), QStringLiteral("self"))};
    EXPECT_EQ(a.orgFamilyIds(QStringLiteral("p")), (QStringList {QStringLiteral("p"), QStringLiteral("c")}));
    // An unknown id is still returned as a family of one; it simply has no spaces.
    EXPECT_EQ(a.orgFamilyIds(QStringLiteral("nobody")), QStringList {QStringLiteral("nobody")});
    // The id appears twice, once as the family head and once as its own child. familySpaces must
    // not repeat the space because of that, hence the size of 1 below.
    EXPECT_EQ(a.orgFamilyIds(QStringLiteral("self")), (QStringList {QStringLiteral("self"), QStringLiteral("self")}));
    const auto family = a.familySpaces(QStringLiteral("p"));
    ASSERT_EQ(family.size(), 2);
    EXPECT_EQ(family[0].id, QStringLiteral("sp"));
    EXPECT_EQ(family[1].id, QStringLiteral("sc"));
    EXPECT_EQ(a.familySpaces(QStringLiteral("self")).size(), 1);
    EXPECT_TRUE(a.familySpaces(QStringLiteral("nobody")).isEmpty());
}

TEST(Account, TimeTrackingFollowsTheDecidingOrganisation)
{
    const QStringList time {QStringLiteral("time")};
    Account a;
    // A parent that is present decides for its children: childOff has no module of its own but
    // inherits it, and childOn has the module but sits under a parent without it. orphanOn points
    // to a parent that is not in the list, so its own modules decide.
    a.orgs = {org(QStringLiteral("parentOn"), std::nullopt, time), org(QStringLiteral("childOff"), QStringLiteral("parentOn")),
              org(QStringLiteral("parentOff")), org(QStringLiteral("childOn"), QStringLiteral("parentOff"), time),
              org(QStringLiteral("orphanOn"), QStringLiteral("missing"), time)};
    struct Case {
        Space space;
        bool expected;
    };
    // Cases f and h differ only in the staff flag, which shows that an internal space is accepted
    // for staff and refused otherwise. Case e is refused for being personal although its
    // organisation has the module, and g because its organisation is not in the account.
    const Case cases[] = {
        {space(QStringLiteral("a"), QStringLiteral("parentOn")), true},
        {space(QStringLiteral("b"), QStringLiteral("childOff")), true},
        {space(QStringLiteral("c"), QStringLiteral("childOn")), false},
        {space(QStringLiteral("d"), QStringLiteral("orphanOn")), true},
        {space(QStringLiteral("e"), QStringLiteral("parentOn"), SpaceKind::personal), false},
        {space(QStringLiteral("f"), QStringLiteral("parentOn"), SpaceKind::internal, false), false},
        {space(QStringLiteral("g"), QStringLiteral("unknown")), false},
        {space(QStringLiteral("h"), QStringLiteral("parentOn"), SpaceKind::internal), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(a.timeTrackingEnabled(c.space), c.expected) << c.space.id.toStdString();
}

TEST(Account, TimeZoneFallsBackToPrague)
{
    Account a;
    // An empty id, a zone that does not exist, and a near miss with lower-case letters and a
    // trailing space. The near miss shows that the stored text is not trimmed into shape.
    for (const char* bad : {"", "Mars/Olympus", "europe/prague "}) {
        a.profile.timezone = QString::fromUtf8(bad);
        EXPECT_EQ(a.timeZone().id(), QByteArrayLiteral("Europe/Prague")) << bad;
    }
    a.profile.timezone = QStringLiteral("America/New_York");
    EXPECT_EQ(a.timeZone().id(), QByteArrayLiteral("America/New_York"));
}

TEST(Account, DemoTestLowerCasesTheAddress)
{
    Account a;
    EXPECT_FALSE(a.isDemo());
    // The domain is upper-cased here, so the match has to ignore case.
    a.email = QStringLiteral("Eva@") + QString::fromLatin1(Account::demoEmailDomain).toUpper();
    EXPECT_TRUE(a.isDemo());
    // The extra x makes a different domain that merely ends with the demo one. A plain suffix test
    // without the @ would wrongly accept it.
    a.email = QStringLiteral("eva@x") + QString::fromLatin1(Account::demoEmailDomain);
    EXPECT_FALSE(a.isDemo());
    a.email = QStringLiteral("eva@example.com");
    EXPECT_FALSE(a.isDemo());
}

TEST(Profile, MadeInPayloadOrder)
{
    // Many neighbouring arguments are strings, so swapping two of them would still compile. The
    // distinct values read back below reveal such a swap.
    const Profile p = Profile::make(QStringLiteral("Eva"), QStringLiteral("teal"), std::nullopt, QStringLiteral("CEO"),
                                    QStringLiteral("cs"), QStringLiteral("Europe/Prague"), QStringLiteral("Mrs"),
                                    Accent::green, 0, DateFormatChoice::iso, true, {480, 960});
    EXPECT_EQ(p.salutation, QStringLiteral("Mrs"));
    EXPECT_EQ(p.locale, QStringLiteral("cs"));
    EXPECT_EQ(p.timezone, QStringLiteral("Europe/Prague"));
    EXPECT_EQ(p.jobTitle, QStringLiteral("CEO"));
    Profile q = p;
    // Equal profiles must hash alike. After the accent changes, only inequality is asserted, since
    // different values may share a hash.
    EXPECT_EQ(qHash(p), qHash(q));
    q.accent = Accent::teal;
    EXPECT_NE(p, q);
}

TEST(Profile, FirstNameIsTheFirstWord)
{
    Profile p;
    EXPECT_FALSE(p.firstName());
    // Whitespace alone gives no name rather than an empty one.
    p.fullName = QStringLiteral("  \t ");
    EXPECT_FALSE(p.firstName());
    // Leading spaces are skipped and the first run of whitespace ends the word.
    p.fullName = QStringLiteral("  Jana   Nov\u00e1kov\u00e1\u00a0Mal\u00e1");
    EXPECT_EQ(p.firstName(), QStringLiteral("Jana"));
}

TEST(Profile, AvatarURLNeedsAWellFormedPath)
{
    Profile p;
    // The base ends in two slashes, while the expected address has a single slash before
    // "storage".
    const QUrl base(QStringLiteral("https://db.example.com//"));
    EXPECT_FALSE(p.avatarURL(base));
    const QString uuid = QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e");
    // The accepted shape is users/<uuid>/<uuid>.png; the path is appended unchanged to the public
    // avatars prefix.
    p.avatarPath = QStringLiteral("users/") + uuid + QLatin1Char('/') + uuid + QStringLiteral(".png");
    EXPECT_EQ(p.avatarURL(base)->toString(),
              QStringLiteral("https://db.example.com/storage/v1/object/public/avatars/") + *p.avatarPath);
    // Each path has one fault: x in place of the dot, a wrong first folder, an upper-case
    // extension, and a trailing line break. The first catches a pattern with an unescaped dot, the
    // last a pattern whose end anchor tolerates a final newline.
    for (const QString& bad : {QStringLiteral("users/") + uuid + QLatin1Char('/') + uuid + QStringLiteral("xpng"),
                               QStringLiteral("teams/") + uuid + QLatin1Char('/') + uuid + QStringLiteral(".png"),
                               QStringLiteral("users/") + uuid + QLatin1Char('/') + uuid + QStringLiteral(".PNG"),
                               QStringLiteral("users/") + uuid + QLatin1Char('/') + uuid + QStringLiteral(".png\n")}) {
        p.avatarPath = bad;
        EXPECT_FALSE(p.avatarURL(base)) << bad.toStdString();
    }
}

TEST(Organization, EnumerationsAndJSONForms)
{
    // Text lookup is exact about case for both enumerations. Decoding differs: an unknown role
    // throws, while an unknown space kind becomes client. A value that is not a string throws even
    // for a space kind.
    EXPECT_EQ(EnumText::from<OrgRole>(u"viewer"), OrgRole::viewer);
    EXPECT_FALSE(EnumText::from<OrgRole>(u"Owner"));
    EXPECT_THROW(JSONCodec::decode<OrgRole>("\"Owner\""), JSONCodec::DecodingError);
    EXPECT_FALSE(EnumText::from<SpaceKind>(u"Personal"));
    EXPECT_EQ(JSONCodec::decode<SpaceKind>("\"Personal\""), SpaceKind::client);
    EXPECT_EQ(JSONCodec::decode<SpaceKind>("\"whatever\""), SpaceKind::client);
    EXPECT_EQ(JSONCodec::decode<SpaceKind>("\"internal\""), SpaceKind::internal);
    EXPECT_EQ(JSONCodec::decode<SpaceKind>("\"personal\""), SpaceKind::personal);
    EXPECT_THROW(JSONCodec::decode<SpaceKind>("3"), JSONCodec::DecodingError);
    EXPECT_EQ(JSONCodec::encode(SpaceKind::personal), QByteArrayLiteral("\"personal\""));

    const QJsonObject none = JSONCodec::toJSON(OrgCapabilities::none).toObject();
    // The count fails when a capability is added or removed, a reminder that the JSON form changes
    // too, since a missing flag makes decoding throw.
    EXPECT_EQ(none.size(), 15);
    for (auto it = none.begin(); it != none.end(); ++it)
        EXPECT_EQ(it.value(), QJsonValue(false));
    QJsonObject lacking = none;
    lacking.remove(QStringLiteral("reportsDeals"));
    EXPECT_THROW(JSONCodec::fromJSON<OrgCapabilities>(lacking), JSONCodec::DecodingError);
    // Unknown keys are ignored whatever their type, so a payload may carry more than the record
    // knows.
    QJsonObject withExtra = none;
    withExtra.insert(QStringLiteral("crm"), true);
    withExtra.insert(QStringLiteral("extra"), 1);
    EXPECT_TRUE(JSONCodec::fromJSON<OrgCapabilities>(withExtra).crm);

    const auto nav = JSONCodec::decode<OrgNavigation>(R"({"modules":["crm"],"apps":[{"key":"a","modules":["x"]}]})");
    EXPECT_EQ(nav.apps.at(0).modules, QStringList {QStringLiteral("x")});
    // Both lists are mandatory: leaving out apps fails, and so does an app without its own
    // modules.
    EXPECT_THROW(JSONCodec::decode<OrgNavigation>(R"({"modules":[]})"), JSONCodec::DecodingError);
    EXPECT_THROW(JSONCodec::decode<OrgNavigation>(R"({"modules":[],"apps":[{"key":"a"}]})"), JSONCodec::DecodingError);
}

TEST(Organization, PermissionsCompareAsASetModulesAsAList)
{
    Organization a = org(QStringLiteral("o"), std::nullopt, {QStringLiteral("a"), QStringLiteral("b")});
    a.permissions = {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")};
    Organization b = a;
    // The same three permissions are inserted in another order; neither equality nor the hash may
    // depend on it. Modules keep their order, so swapping a and b makes the organisations unequal.
    b.permissions = {};
    for (const char* p : {"z", "x", "y"})
        b.permissions.insert(QString::fromLatin1(p));
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    b.modules = {QStringLiteral("b"), QStringLiteral("a")};
    EXPECT_NE(a, b);
    // An empty key gets no special treatment: it is absent until the list itself contains one.
    EXPECT_FALSE(a.hasModule(QString()));
    a.modules.push_back(QString());
    EXPECT_TRUE(a.hasModule(QString()));
    EXPECT_TRUE(a.hasPermission(QStringLiteral("y")));
}

TEST(SessionContextMapping, BringsProfileValuesIntoRange)
{
    using namespace SessionContextMapping;
    // Matching is exact about case here as well, so "Violet" ends up as neutral.
    EXPECT_EQ(avatarColor(QStringLiteral("violet")), QStringLiteral("violet"));
    EXPECT_EQ(avatarColor(QStringLiteral("Violet")), QStringLiteral("neutral"));
    EXPECT_EQ(avatarColor(std::nullopt), QStringLiteral("neutral"));
    EXPECT_EQ(accent(QStringLiteral("teal")), Accent::teal);
    EXPECT_EQ(accent(QStringLiteral("pink")), Accent::blue);
    EXPECT_EQ(dateFormat(QStringLiteral("iso")), DateFormatChoice::iso);
    EXPECT_EQ(dateFormat(std::nullopt), DateFormatChoice::shortForm);
    // Zero is a valid start and must not be mistaken for a missing value; 7 is out of range and
    // becomes 1.
    EXPECT_EQ(weekStart(0), 0);
    EXPECT_EQ(weekStart(7), 1);
    EXPECT_EQ(weekStart(std::nullopt), 1);
    struct Case {
        std::optional<int> starts, ends;
        WorkingHours expected;
    };
    // Each bound is checked alone first, with 540 and 1020 as the replacements and 0 and 1440
    // still allowed. Then the order is checked: 1100 with no end becomes 1100 to 1020, which runs
    // backwards, so both fall back to 540 and 1020.
    const Case cases[] = {
        {480, 960, {480, 960}},   {std::nullopt, 960, {540, 960}}, {-1, 960, {540, 960}}, {0, 1440, {0, 1440}},
        {600, 1441, {600, 1020}}, {1000, 900, {540, 1020}},        {1100, std::nullopt, {540, 1020}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(workingHours(c.starts, c.ends), c.expected);
    EXPECT_EQ(role(QStringLiteral("admin")), OrgRole::admin);
    EXPECT_FALSE(role(QStringLiteral("boss")));
    EXPECT_EQ(spaceKind(QStringLiteral("client")), SpaceKind::client);
    EXPECT_EQ(spaceKind(QStringLiteral("personal")), SpaceKind::personal);
    // Unknown text means internal here, unlike the JSON decoder above, which answers client.
    EXPECT_EQ(spaceKind(QStringLiteral("anything")), SpaceKind::internal);
}
