/*
 * Exercises how stored notification preferences are read and written back, from a whole settings
 * document down to the channel matrix, quiet hours, module levels and per-space entries. Most
 * tests follow one path: JSON text goes through doc() into a resolve or fromStored call, the
 * getters are checked, and the compact form is compared with JSON again. Two rules recur: unusable
 * input falls back to defaults, and values equal to the defaults are left out when written.
 */
#include "OrbrinCore/Notifications/NotificationSettings.h"

#include "OrbrinCore/JSON/JSONCodec.h"

#include <gtest/gtest.h>

namespace {

using C = NotificationCategory;
using Ch = NotificationChannel;

// Parses a literal into the optional form that the resolve functions take. Tests that dereference
// the result with * rely on the text being valid JSON.
std::optional<JSONValue> doc(const char* json)
{
    return JSONValue::fromQJsonValue(JSONCodec::parse(QByteArray(json)));
}

JSONValue object(const JSONValue::Object& o)
{
    return JSONValue(o);
}

// Lower-case on purpose: the spaces test also uses its upper-case form, which has to be rejected
// as a key.
const QString space = QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e");

} // namespace

TEST(NotificationSettings, DefaultsWriteAnEmptyDocument)
{
    const auto settings = NotificationSettings::fromStored(std::nullopt, true);
    EXPECT_EQ(settings, NotificationSettings {});
    EXPECT_TRUE(settings.stored(std::nullopt).isEmpty());
    EXPECT_TRUE(settings.matrix.digestEmail());
    EXPECT_TRUE(settings.matrix.anyActivityEmail());
    // A stored JSON null counts the same as no document at all.
    EXPECT_EQ(NotificationSettings::fromStored(doc("null"), true), NotificationSettings {});
}

TEST(NotificationMatrix, OverridesAreAllOrNothing)
{
    const auto pushed = NotificationMatrix::resolve(doc(R"({"comments":{"push":true}})"), true);
    EXPECT_TRUE(pushed.value(C::comments, Ch::push));
    EXPECT_EQ(object(pushed.compact()), *doc(R"({"comments":{"push":true}})"));

    // Each entry spoils the matrix in a different way. The first holds a usable push override
    // beside an empty tasks object, and even that good half must be dropped.
    for (const char* invalid : {R"({"comments":{"push":true},"tasks":{}})", R"({"comments":{"email":"yes"}})",
                                R"({"comments":{"fax":true}})", R"([1])", R"("x")"}) {
        const auto m = NotificationMatrix::resolve(doc(invalid), true);
        EXPECT_EQ(m, NotificationMatrix::resolve(std::nullopt, true)) << invalid;
    }
    // All-or-nothing stops at the matrix: the empty tasks object discards the comments override,
    // while quiet and modules in the same document are still read.
    const auto mixed = NotificationSettings::fromStored(
        doc(R"({"comments":{"push":true},"tasks":{},"quiet":{"on":true},"modules":{"chat":"none"}})"), true);
    EXPECT_FALSE(mixed.matrix.value(C::comments, Ch::push));
    EXPECT_TRUE(mixed.quiet.on);
    EXPECT_EQ(mixed.modules.level(NotifyModule::chat), ModuleLevel::none);

    // Digest offers email and push but not in-app, so this override has no effect and leaves
    // nothing to write.
    const auto inApp = NotificationMatrix::resolve(doc(R"({"digest":{"in_app":true}})"), true);
    EXPECT_FALSE(inApp.value(C::digest, Ch::inApp));
    EXPECT_TRUE(inApp.compact().isEmpty());
}

TEST(NotificationMatrix, DigestAndActivityEmails)
{
    // The second argument sets the digest email default. With false the digest is off, yet
    // compact() stays empty because it measures against that same default.
    auto m = NotificationMatrix::resolve(std::nullopt, false);
    EXPECT_FALSE(m.digestEmail());
    EXPECT_TRUE(m.compact().isEmpty());
    EXPECT_TRUE(m.anyActivityEmail());
    for (const C c : {C::assigned, C::mentions, C::comments, C::reminders, C::requests, C::other})
        m.set(c, Ch::email, false);
    EXPECT_FALSE(m.anyActivityEmail());
    m.set(C::reminders, Ch::email, true);
    EXPECT_TRUE(m.anyActivityEmail());

    auto stored = NotificationMatrix::defaults();
    // Comments in-app is already on by default and digest in-app cannot be set, so after both
    // calls the matrix still equals defaults(). A default-constructed matrix is a different value.
    stored.set(C::comments, Ch::inApp, true);
    EXPECT_NE(stored, NotificationMatrix {});
    stored.set(C::digest, Ch::inApp, true);
    EXPECT_EQ(stored, NotificationMatrix::defaults());
    EXPECT_EQ(NotificationCategories::offered(C::digest), (QList<Ch> {Ch::email, Ch::push}));
    EXPECT_EQ(NotificationCategories::displayOrder()[5], C::digest);
}

TEST(QuietHours, ReadAndWrite)
{
    // Only two of the four fields are stored; the missing end becomes 07:00 and weekend becomes
    // false. Writing then spells out all four.
    const auto quiet = QuietHours::resolve(doc(R"({"quiet":{"on":true,"from":"23:30"}})"));
    EXPECT_EQ(quiet, (QuietHours {true, "23:30", "07:00", false}));
    NotificationSettings settings;
    settings.quiet = quiet;
    EXPECT_EQ(object(settings.stored(std::nullopt)), *doc(R"({"quiet":{"on":true,"from":"23:30","to":"07:00","weekend":false}})"));

    // In turn: no leading zero, hour past 23, minute past 59, a trailing line break, and no time
    // at all. Each falls back to the default start.
    for (const char* from : {"7:00", "24:00", "22:60", "22:00\n", "x"})
        EXPECT_EQ(QuietHours::resolve(object({{"quiet", object({{"from", QString::fromLatin1(from)}})}})).from,
                  QStringLiteral("22:00"))
            << from;
    EXPECT_EQ(QuietHours::resolve(doc(R"({"quiet":"loud"})")), QuietHours {});
    const auto& clocks = QuietHours::clocks();
    // Half-hour steps over a day: 24 × 2 = 48, so the last index, 47, is 23:30.
    ASSERT_EQ(clocks.size(), 48);
    EXPECT_EQ(clocks[0], QStringLiteral("00:00"));
    EXPECT_EQ(clocks[1], QStringLiteral("00:30"));
    EXPECT_EQ(clocks[47], QStringLiteral("23:30"));
}

TEST(ModuleLevels, ReadAndWrite)
{
    // An unknown level and an unknown module are both skipped, leaving one entry; deals then reads
    // as the default, all.
    const auto levels = ModuleLevels::resolve(doc(R"({"modules":{"chat":"none","deals":"loud","bogus":"none"}})"));
    EXPECT_EQ(levels.level(NotifyModule::chat), ModuleLevel::none);
    EXPECT_EQ(levels.level(NotifyModule::deals), ModuleLevel::all);
    EXPECT_EQ(levels.levels.size(), 1);

    // An explicit "all" is kept in memory, so the objects differ, but it is omitted from the JSON
    // because it equals the default.
    const auto explicitAll = ModuleLevels::resolve(doc(R"({"modules":{"chat":"all"}})"));
    EXPECT_NE(explicitAll, ModuleLevels {});
    EXPECT_TRUE(explicitAll.json().isEmpty());
    EXPECT_EQ(NotifyModules::requiredOrgModule(NotifyModule::time), QStringLiteral("time"));
    EXPECT_EQ(NotifyModules::requiredOrgModule(NotifyModule::chat), std::nullopt);
}

TEST(NotificationSettings, KeepsOnlyValidSpaces)
{
    // Three entries, one survivor: the upper-case id is refused as a key, the last id has a
    // non-object value, and inside the valid entry the unknown color field is removed.
    const JSONValue stored = object({{"spaces", object({{space, object({{"mentions", false}, {"color", "red"}})},
                                                        {space.toUpper(), object({{"weekly", true}})},
                                                        {"7c9e6679-7425-40de-944b-e07fc1f90ae7", true}})}});
    const auto kept = NotificationSettings::sanitizedSpaces(stored);
    EXPECT_EQ(object(kept), object({{space, object({{"mentions", false}})}}));
    // The earlier document is passed in so that its valid spaces are carried over even though
    // these settings are all defaults.
    EXPECT_EQ(object(NotificationSettings {}.stored(stored)), object({{"spaces", object(kept)}}));
}
