/*
 * Checks avatars, organisation marks and space swatches: the text and colours they derive, and how
 * they behave while a picture loads or fails. The derived values are compared directly, while the
 * picture tests use a local server and a cache of their own and wait for the loading to finish.
 */
#include "OrbrinMac/Design/Avatars.h"

#include "OrbrinMac/Platform/PlatformImageCache.h"
#include "tests/OrbrinMac/Design/DesignTestSupport.h"
#include "tests/OrbrinMac/Platform/PictureServer.h"
#include "tests/support/RunTask.h"

#include <QSignalSpy>
#include <QTest>

namespace {

TEST(Avatars, InitialsOfTheName)
{
    // Only the first two words count, so the surname is left out here: A and M, not A and N.
    EXPECT_EQ(AvatarView(QStringLiteral("anna maria novak"), std::nullopt, 32).initials(), "AM");
    EXPECT_EQ(AvatarView(std::nullopt, std::nullopt, 32).initials(), "?");
}

TEST(Avatars, OrganisationLogoAddressAndMonogram)
{
    const QUrl backend(QStringLiteral("https://abc.supabase.co"));
    // Without a stored path, or with an empty one, there is no address at all. Otherwise the path
    // is appended to the public avatars folder of the backend.
    EXPECT_EQ(OrgMark::logoURL({"Acme", std::nullopt, std::nullopt}, backend), std::nullopt);
    EXPECT_EQ(OrgMark::logoURL({"Acme", std::nullopt, QString()}, backend), std::nullopt);
    EXPECT_EQ(OrgMark::logoURL({"Acme", std::nullopt, QStringLiteral("org-1/logo.png")}, backend),
        QUrl(QStringLiteral("https://abc.supabase.co/storage/v1/object/public/avatars/org-1/logo.png")));
    EXPECT_EQ(OrgMark::monogram(QStringLiteral("acme")), "A");
    EXPECT_EQ(OrgMark::monogram(QString()), "");
}

// A colour that is set decides the name, as "red" gives LabelRed. Without one, the character codes
// of the id are added up and the remainder by 4 picks the colour: 97 + 98 + 99 = 294 for "abc",
// remainder 2.
TEST(Avatars, SpaceSwatchColours)
{
    EXPECT_EQ(SpaceSwatch::colorName(makeSpace("abc")), "SpaceGreen"); // 294 % 4 == 2
    EXPECT_EQ(SpaceSwatch::colorName(makeSpace("abc")), SpaceSwatch::colorName(makeSpace("abc")));
    EXPECT_EQ(SpaceSwatch::colorName(makeSpace("abc", {}, QString())), "LabelGray");
    EXPECT_EQ(SpaceSwatch::colorName(makeSpace("abc", {}, QStringLiteral("red"))), "LabelRed");
    EXPECT_EQ(SpaceSwatch::colorName(std::nullopt), "SpaceOrange");
    EXPECT_EQ(SpaceSwatch::colorName(makeSpace("a")), "SpaceBlue"); // 97 % 4 == 1
}

TEST(Avatars, APictureThatFailsLeavesTheInitials)
{
    PictureServer server;
    PlatformImageCache cache;
    AvatarView avatar(QStringLiteral("Anna Novak"), QStringLiteral("blue"), 20, server.url("/missing"), nullptr, &cache);
    EXPECT_EQ(avatar.initials(), "AN");
    EXPECT_EQ(avatar.colorName(), "SpaceBlue");
    EXPECT_DOUBLE_EQ(avatar.initialsPoints(), 8);
    // Both conditions are needed: the server counts the request before the cache has handled the
    // answer.
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.requests.value("/missing") == 1 && !cache.isLoading(server.url("/missing")); }, 5000));
    ASSERT_NE(avatar.picture(), nullptr);
    EXPECT_FALSE(avatar.picture()->hasImage());
}

TEST(Avatars, OrgMarkNeverShowsTheLogoOfAnotherAddress)
{
    PictureServer server;
    PlatformImageCache cache;
    QUrl backend = server.url("");
    OrgMark mark({"Acme", std::nullopt, QStringLiteral("one.png")}, 32, backend, nullptr, &cache);
    QSignalSpy changed(&mark, &OrgMark::logoChanged);
    mark.show();
    ASSERT_TRUE(changed.wait(5000));
    EXPECT_TRUE(mark.shownImage());
    mark.setOrganization({"Acme", std::nullopt, QStringLiteral("two.png")});
    // Checked before the event loop runs again, so the old logo must be dropped inside
    // setOrganization, not when the new one arrives.
    EXPECT_FALSE(mark.shownImage()); // the old image is not shown for the new address
    ASSERT_TRUE(changed.wait(5000));
    EXPECT_TRUE(mark.shownImage());
    mark.setOrganization({"Acme", std::nullopt, QString()});
    EXPECT_FALSE(mark.shownImage());
    // Requests are kept per path, so two entries mean one.png and two.png; removing the logo asked
    // for nothing.
    EXPECT_EQ(server.requests.size(), 2);
}

} // namespace
