/*
 * Checks which JSON keys the people, settings, organizations and channel types require, which they
 * may lack, and how channels are ordered for display. The tests feed literal JSON through decode
 * and read the optional members back, then hand broken variants to expectFails. A missing optional
 * key gives nullopt, while a missing required key throws JSONCodec::DecodingError.
 */
#include "OrbrinCore/Spaces/SpacesChannel.h"
#include "OrbrinCore/Spaces/SpacesOrganizationsPage.h"
#include "OrbrinCore/Spaces/SpacesPeoplePage.h"
#include "OrbrinCore/Spaces/SpacesSettingsPage.h"

#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

template <class T>
T decode(const char* json, JSONCodec::KeyStyle style = JSONCodec::KeyStyle::declared)
{
    return JSONCodec::decode<T>(QByteArray(json), style);
}

// Decodes with the default key style and prints the JSON when nothing is thrown, because several
// calls in one test differ by a single key.
template <class T>
void expectFails(const char* json)
{
    EXPECT_THROW(decode<T>(json), JSONCodec::DecodingError) << json;
}

QStringList names(const QList<SpacesChannel>& channels)
{
    QStringList out;
    for (const auto& c : channels)
        out << c.name;
    return out;
}

} // namespace

TEST(SpacesPeoplePage, DecodesAndFails)
{
    const auto page = decode<SpacesPeoplePage>(R"({"team":[{"id":"u","name":"A","color":"c","me":true}],
        "guests":[{"id":"g","name":"G","color":"c","role":"client_viewer"}],"invites":[],"canManage":true,
        "canInvite":false,"requests":[],"rights":{"post":true,"upload":false,"invite":true},"rightsReady":true,"me":"u"})");
    // The member carries neither role nor lead and the guest no email, so these three show which
    // keys may be left out.
    EXPECT_EQ(page.team[0].role, std::nullopt);
    EXPECT_EQ(page.team[0].lead, std::nullopt);
    EXPECT_EQ(page.guests[0].email, std::nullopt);
    EXPECT_TRUE(page.requests.isEmpty());
    EXPECT_EQ(page.rights, (SpacesPeoplePage::Rights {true, false, true}));

    // Each input from here on lacks one required key: requests, then rights.invite, the member's
    // me and the guest's role. An absent list is therefore an error and is not read as an empty
    // one.
    expectFails<SpacesPeoplePage>(R"({"team":[],"guests":[],"invites":[],"canManage":true,"canInvite":false,
        "rights":{"post":true,"upload":false,"invite":true},"rightsReady":true,"me":"u"})");
    expectFails<SpacesPeoplePage>(R"({"team":[],"guests":[],"invites":[],"canManage":true,"canInvite":false,
        "requests":[],"rights":{"post":true,"upload":false},"rightsReady":true,"me":"u"})");
    expectFails<SpacesPeoplePage::Member>(R"({"id":"u","name":"A","color":"c"})");
    expectFails<SpacesPeoplePage::Guest>(R"({"id":"g","name":"G","color":"c"})");
}

TEST(SpacesSettingsPage, ProjectRowReadsSnakeCaseKeysOnly)
{
    // This is the tail of an object without its opening brace, so each case below can put its own
    // project key, or none, in front of it.
    const char* rest = R"("companies":[],"docs":[{"id":"d","title":"T","kind":"doc"}],"staff":[],
        "notify":{"mentions":true,"guestComments":false,"newItems":true,"weekly":false},"canProject":true)";
    const auto plain = decode<SpacesSettingsPage>(("{" + QByteArray(rest) + "}").constData());
    EXPECT_EQ(plain.project, std::nullopt);
    // The row's keys are read as due_on and owner_id although decode runs with the declared style,
    // and a null owner_id becomes nullopt.
    const auto row = decode<SpacesSettingsPage>(
        (R"({"project":{"id":"p","due_on":"2026-05-01","owner_id":null},)" + QByteArray(rest) + "}").constData());
    EXPECT_EQ(row.project, (SpacesSettingsPage::ProjectRow {"p", "2026-05-01", std::nullopt}));
    // The camelCase keys are passed over as unknown. The row still decodes from its id, but both
    // optional values stay empty, even though the input has text for them.
    const auto camel = decode<SpacesSettingsPage>(
        (R"({"project":{"id":"p","dueOn":"2026-05-01","ownerId":"u"},)" + QByteArray(rest) + "}").constData());
    EXPECT_EQ(camel.project, (SpacesSettingsPage::ProjectRow {"p", std::nullopt, std::nullopt}));
    // A project that is present must have an id; the input after this one fails for want of
    // notify.
    expectFails<SpacesSettingsPage>((R"({"project":{"due_on":"x"},)" + QByteArray(rest) + "}").constData());
    expectFails<SpacesSettingsPage>(R"({"companies":[],"docs":[],"staff":[],"canProject":true})");
}

TEST(SpacesOrganizationsPage, DecodesAndFails)
{
    const auto page = decode<SpacesOrganizationsPage>(R"({"orgs":[{"id":"o","name":"N","slug":"n","brandColor":"#fff",
        "guest":false,"spaces":["A"],"projects":1,"people":2,"waiting":0,"clientSide":false,
        "members":[{"id":"u","name":"A"}],"tasks":[]}],"invitations":[{"id":"i","orgName":"O","role":"member",
        "expiresAt":"t"}],"today":"2026-01-01"})");
    EXPECT_EQ(page.orgs[0].role, std::nullopt);
    EXPECT_EQ(page.orgs[0].members[0].color, std::nullopt);
    EXPECT_EQ(page.invitations[0].spaceName, std::nullopt);
    EXPECT_TRUE(decode<SpacesOrganizationsPage>(R"({"orgs":[],"invitations":[],"today":"d"})").orgs.isEmpty());
    // Missing in turn are today, the invitation's expiresAt and the organization's guest flag.
    expectFails<SpacesOrganizationsPage>(R"({"orgs":[],"invitations":[]})");
    expectFails<SpacesOrganizationsPage::Invitation>(R"({"id":"i","orgName":"O","role":"member"})");
    expectFails<SpacesOrganizationsPage::Org>(R"({"id":"o","name":"N","slug":"n","brandColor":"#fff","spaces":[],
        "projects":1,"people":2,"waiting":0,"clientSide":false,"members":[],"tasks":[]})");
}

TEST(SpacesChannel, RowsDecodeAndSortForDisplay)
{
    auto channels = decode<QList<SpacesChannel>>(R"([
        {"id":"1","name":"Topic A","kind":"topic","internal":false},
        {"id":"2","name":"beta","kind":"space","internal":false},
        {"id":"3","name":"Aaa internal","kind":"space","internal":true},
        {"id":"4","name":"Alpha","kind":"space","internal":false},
        {"id":"5","name":"A topic","kind":"topic","internal":true},
        {"id":"6","name":"Room 10","kind":"space","internal":false},
        {"id":"7","name":"Room 2","kind":"space","internal":false}])", JSONCodec::KeyStyle::snakeCase);
    SpacesChannel::sortForDisplay(channels);
    // Spaces come before topics, and within each kind the channels that are not internal come
    // first, which is why "Aaa internal" follows "Room 10" and "A topic" follows "Topic A". Names
    // decide last, ignoring case (Alpha, beta) and comparing digits as numbers (Room 2, Room 10).
    EXPECT_EQ(names(channels),
              (QStringList {"Alpha", "beta", "Room 2", "Room 10", "Aaa internal", "Topic A", "A topic"}));
    EXPECT_TRUE(decode<QList<SpacesChannel>>("[]").isEmpty());
    // One row with a null name makes the whole list fail; the row is not skipped.
    expectFails<QList<SpacesChannel>>(R"([{"id":"1","name":null,"kind":"topic","internal":false}])");
}
