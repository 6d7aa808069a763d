/*
 * Checks the small values around an account: stored choices, working hours, picture paths, device
 * kinds and the session id inside a token. The code under test mostly turns loose text into a
 * typed value, so good input is paired with wrong case, unknown words and missing values to pin
 * the fallback. Stored choices fall back to a default, while unusable picture paths and tokens
 * give an empty optional.
 */
#include "OrbrinCore/Identity/AccessToken.h"
#include "OrbrinCore/Identity/Accent.h"
#include "OrbrinCore/Identity/DateFormatChoice.h"
#include "OrbrinCore/Identity/IdentityColors.h"
#include "OrbrinCore/Identity/Pictures.h"
#include "OrbrinCore/Identity/SessionDevice.h"
#include "OrbrinCore/Identity/WorkingHours.h"

#include <gtest/gtest.h>

namespace {

const QString user = QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e");
const QString pic = QStringLiteral("7c9e6679-7425-40de-944b-e07fc1f90ae7");

// Wraps a payload in the three dot-separated pieces of a token; just the middle piece varies.
// Base64 padding is left out, as in real JWTs, so the reader has to cope without it.
QString token(const QByteArray& payload)
{
    return "eyJhbGciOiJIUzI1NiJ9." + QString::fromLatin1(payload.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals))
        + ".sig";
}

} // namespace

TEST(Accent, StoredValuesAndChoices)
{
    EXPECT_EQ(Accents::fromStored(QStringLiteral("teal")), Accent::teal);
    // Matching is case-sensitive, and purple, though accepted as an identity colour below, is not
    // an accent.
    for (const auto& raw : std::vector<std::optional<QString>> {"Teal", "", "purple", std::nullopt})
        EXPECT_EQ(Accents::fromStored(raw), Accent::blue);
    EXPECT_EQ(Accents::choices(Accent::graphite), Accents::pickerOrder());
    const auto withYellow = Accents::choices(Accent::yellow);
    ASSERT_EQ(withYellow.size(), 10);
    EXPECT_EQ(withYellow.back(), Accent::yellow);
}

TEST(IdentityColors, Normalized)
{
    EXPECT_EQ(IdentityColors::normalized(QStringLiteral("purple")), QStringLiteral("purple"));
    EXPECT_EQ(IdentityColors::normalized(QStringLiteral("neutral")), QStringLiteral("neutral"));
    for (const auto& raw : std::vector<std::optional<QString>> {"Purple", "grey", std::nullopt})
        EXPECT_EQ(IdentityColors::normalized(raw), QStringLiteral("neutral"));
}

TEST(DateFormatChoice, FormatsADay)
{
    using C = DateFormatChoice;
    EXPECT_EQ(DateFormatChoices::fromStored(QStringLiteral("ISO")), C::shortForm);
    EXPECT_EQ(DateFormatChoices::fromStored(QStringLiteral("mdy")), C::mdy);
    // The last argument picks Czech (true) or English (false) month names.
    EXPECT_EQ(DateFormatChoices::format(C::shortForm, 2025, 3, 5, true), QStringLiteral("5. bře"));
    EXPECT_EQ(DateFormatChoices::format(C::shortForm, 2025, 3, 5, false), QStringLiteral("Mar 5"));
    EXPECT_EQ(DateFormatChoices::format(C::dmy, 2025, 3, 5, true), QStringLiteral("5. 3. 2025"));
    EXPECT_EQ(DateFormatChoices::format(C::iso, 2025, 3, 5, true), QStringLiteral("2025-03-05"));
    EXPECT_EQ(DateFormatChoices::format(C::mdy, 2025, 3, 5, false), QStringLiteral("03/05/2025"));
    // A month outside 1..12 is held to the nearest end: 0 reads as January and 13 as December.
    EXPECT_EQ(DateFormatChoices::format(C::shortForm, 2025, 0, 1, false), QStringLiteral("Jan 1"));
    EXPECT_EQ(DateFormatChoices::format(C::shortForm, 2025, 13, 1, true), QStringLiteral("1. pro"));
}

TEST(WorkingHours, ResolveAndValidity)
{
    // Each bound falls back alone when it is missing or outside 0..1440: 1500 becomes 540 (09:00)
    // while 960 stays. A pair in the wrong order, such as 1000 and 900, is replaced as a whole by
    // 540 and 1020 (17:00).
    const std::vector<std::tuple<std::optional<int>, std::optional<int>, WorkingHours>> cases = {
        {std::nullopt, std::nullopt, {540, 1020}}, {480, 960, {480, 960}}, {1500, 960, {540, 960}},
        {1000, 900, {540, 1020}},                 {-30, 600, {540, 600}}, {0, 1441, {0, 1020}},
    };
    for (const auto& [s, e, expected] : cases)
        EXPECT_EQ(WorkingHours::resolve(s, e), expected) << s.value_or(-1) << " " << e.value_or(-1);
    EXPECT_FALSE((WorkingHours {600, 600}).isValid());
    // 1440 is a valid end because it stands for midnight at the close of the day.
    EXPECT_TRUE((WorkingHours {0, 1440}).isValid());
    EXPECT_FALSE((WorkingHours {-1, 600}).isValid());
}

TEST(Pictures, PathsAndAddresses)
{
    // The base address below ends in two slashes; both have to go, or the result would hold empty
    // path segments.
    const QString path = "users/" + user + "/" + pic + ".png";
    EXPECT_EQ(Pictures::url(path, QUrl("https://x.supabase.co//")),
              QUrl("https://x.supabase.co/storage/v1/object/public/avatars/" + path));
    EXPECT_TRUE(Pictures::url("orgs/" + user + "/" + pic + ".webp", QUrl("https://x.supabase.co")));
    // The path must match in full: lower-case ids and extension, a known folder and nothing extra,
    // so a complete address or a .. step gives no url.
    for (const QString& bad : QList<QString> {"users/" + user.toUpper() + "/" + pic + ".png", "users/" + user + "/" + pic + ".PNG",
                               "https://evil.example/a.png", "teams/" + user + "/" + pic + ".png",
                               "users/" + user + "/../" + pic + ".png"})
        EXPECT_EQ(Pictures::url(bad, QUrl("https://x.supabase.co")), std::nullopt) << bad.toStdString();
    EXPECT_EQ(Pictures::url(std::nullopt, QUrl("https://x.supabase.co")), std::nullopt);

    // newPath has to lower the id's case itself, since capitals make a path invalid.
    const auto made = Pictures::newPath(user.toUpper(), "image/jpeg", QUuid(pic));
    ASSERT_TRUE(made);
    EXPECT_TRUE(made->endsWith(".jpg"));
    EXPECT_TRUE(Pictures::isValid(*made));
    EXPECT_EQ(Pictures::newPath(user, "image/heic", QUuid(pic)), std::nullopt);

    // The user id is compared without regard to case, but just against the owner's place in a
    // users path: the picture's own id does not match, nor does an orgs path with the same id.
    EXPECT_TRUE(Pictures::isOwn(path, user.toUpper()));
    EXPECT_FALSE(Pictures::isOwn(path, pic));
    EXPECT_FALSE(Pictures::isOwn("orgs/" + user + "/" + pic + ".png", user));
}

TEST(SessionDevice, FromUserAgent)
{
    using D = SessionDevice;
    // Order of precedence matters: the iPhone and iPad texts also contain Mac OS X, and the
    // Android one contains Linux, so the narrower name has to win over the broader one.
    const std::vector<std::pair<std::optional<QString>, D>> cases = {
        {std::nullopt, D::unknown},
        {"", D::unknown},
        {"Orbrin/1.0 CFNetwork/1490 Darwin/23", D::app},
        {"ORBRIN desktop", D::app},
        {"Mozilla/5.0 (iPhone; CPU iPhone OS 17_0 like Mac OS X)", D::iPhone},
        {"Mozilla/5.0 (iPad; CPU OS 17_0 like Mac OS X)", D::iPad},
        {"Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) Safari/605", D::mac},
        {"Mozilla/5.0 (Linux; Android 14; Pixel 8)", D::android},
        {"Mozilla/5.0 (Windows NT 10.0; Win64; x64)", D::windows},
        {"Mozilla/5.0 (X11; Linux x86_64)", D::linux},
        {"curl/8.0", D::unknown},
    };
    for (const auto& [ua, device] : cases)
        EXPECT_EQ(SessionDevices::fromUserAgent(ua), device) << ua.value_or("<none>").toStdString();
}

TEST(AccessToken, SessionId)
{
    // This payload is 20 bytes, two more than a multiple of three, so padded Base64 would end in
    // one "=".
    EXPECT_EQ(AccessToken::sessionId(token(R"({"session_id":"s-1"})")), QStringLiteral("s-1"));
    // This payload needs two "=" of padding.
    EXPECT_EQ(AccessToken::sessionId(token(R"({"session_id":"ab"})")), QStringLiteral("ab"));
    // The payload must be an object whose session_id is text; a number, a missing field or an
    // array gives nothing.
    EXPECT_EQ(AccessToken::sessionId(token(R"({"session_id":5})")), std::nullopt);
    EXPECT_EQ(AccessToken::sessionId(token(R"({"sub":"u"})")), std::nullopt);
    EXPECT_EQ(AccessToken::sessionId(token(R"([1])")), std::nullopt);
    EXPECT_EQ(AccessToken::sessionId("only-one-piece"), std::nullopt);
    // The number of pieces is right here, but the middle one is not Base64.
    EXPECT_EQ(AccessToken::sessionId("a.!!!.c"), std::nullopt);
}
