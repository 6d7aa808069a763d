/*
 * Checks the model that takes a signed-in user without an organisation into one, by creating it,
 * accepting an invitation link or joining a listed invitation. The fixture answers the onboarding
 * endpoints from a table that each test fills, and starts with an account that has no
 * organisations. When such a call succeeds, the model stores the slug it was given and the session
 * reloads the account and moves into that organisation. The tests follow this path through the
 * request bodies, the model, the session and the stored choice of organisation.
 */
#include "OrbrinKit/Session/OnboardingModel.h"

#include "OrbrinKit/Session/SessionModel.h"
#include "tests/OrbrinKit/Session/SessionWorld.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace TestSupport;
using Kind = SessionModel::PhaseKind;
using Step = OnboardingModel::Step;
using Problem = OnboardingModel::Problem;

namespace {

const QString token = QStringLiteral("Tok3n-abcdefghijklmno_");

class OnboardingModelTest : public ::testing::Test {
protected:
    SessionWorld world;
    std::unique_ptr<SessionModel> session;
    // Answers of the onboarding endpoints by path below "onboarding/".
    QHash<QString, HttpResponse> answers;

    void SetUp() override
    {
        // The empty list of organisations is what brings the session to noOrganization, the phase
        // that SetUp waits for.
        world.contexts.insert(world.userId.toLower(),
                              contextJson(world.userId, QString::fromLatin1(SessionWorld::email), QJsonArray {}));
        world.apiOverride = [this](const HttpRequest& request) -> std::optional<HttpResponse> {
            const QString prefix = QStringLiteral("/api/mobile/v1/onboarding/");
            // Requests outside onboarding are left to the usual answers of the test world, among
            // them the account that the session loads.
            if (!request.path.startsWith(prefix))
                return std::nullopt;
            const QString path = request.path.mid(prefix.size());
            if (!answers.contains(path))
                return HttpResponse::json(404, R"({"error":"not_found"})");
            // A successful join, accept or create adds the organisation to the account.
            const HttpResponse answer = answers.value(path);
            // "start" and "invitation" only read, so they leave the account alone. The others must
            // change it before the answer goes out, because the model reloads the account next.
            // The new organisation is second in the list, so ending up in it proves that it was
            // chosen by its slug and not for being first.
            if (answer.status == 200 && path != QLatin1String("start") && path != QLatin1String("invitation"))
                world.contexts.insert(world.userId.toLower(),
                                      contextJson(world.userId, QString::fromLatin1(SessionWorld::email),
                                                  {orgJson(QStringLiteral("org-x"), QStringLiteral("other")),
                                                   orgJson(QStringLiteral("org-new"), QStringLiteral("nova"))}));
            return answer;
        };
        world.storeSession();
        session = world.makeModel(world.makeBackend());
        session->startListening();
        ASSERT_TRUE(waitForPhase(*session, Kind::noOrganization));
    }

    // Needs at least one earlier request to the path, as last() must not be called on an empty
    // list.
    QJsonObject lastBody(const QString& path) const
    {
        return world.apiRequests(QStringLiteral("onboarding/") + path).last().json().object();
    }
};

TEST_F(OnboardingModelTest, LoadShowsInvitationsOnlyOnTheFirstLoad)
{
    OnboardingModel model(session.get());
    EXPECT_EQ(model.email(), QStringLiteral("jana@example.com"));
    // The second invitation has a date that cannot be read and is still listed, so the expected
    // size is 2.
    answers.insert(QStringLiteral("start"), HttpResponse::json(200, R"({"ok":true,"invitations":[
        {"id":"i1","orgName":"Alfa","role":"member","expiresAt":"2027-02-01T00:00:00Z"},
        {"id":"i2","orgName":"Beta","role":"admin","expiresAt":"x"}]})"));
    runTask(model.load());
    EXPECT_TRUE(model.loaded());
    // The loaded answer carries no address, and from then on the account's own no longer stands in
    // for it.
    EXPECT_FALSE(model.email());
    EXPECT_EQ(model.invitations().size(), 2);
    EXPECT_EQ(model.step(), Step::invitations);

    // The user has moved on by hand, and a second load must not throw them back to the
    // invitations.
    model.go(Step::pack);
    runTask(model.load());
    EXPECT_EQ(model.step(), Step::pack);

    OnboardingModel failing(session.get());
    answers.insert(QStringLiteral("start"), HttpResponse::json(500, "{}"));
    runTask(failing.load());
    // A failed load still counts as loaded and shows no problem, so the user can go on and create
    // an organisation.
    EXPECT_TRUE(failing.loaded());
    EXPECT_FALSE(failing.problem());
    EXPECT_EQ(failing.step(), Step::pack);
}

TEST_F(OnboardingModelTest, CreateMovesTheSessionIntoTheNewOrganisation)
{
    OnboardingModel model(session.get());
    model.choose(OnboardingPack::personal);
    model.setWorkspaceName(QStringLiteral("   "));
    EXPECT_FALSE(model.canCreate(QString()));
    // The first argument is the name to fall back on. With both it and the typed name blank there
    // is no name at all, so create() stops before sending.
    runTask(model.create(QString(), QStringLiteral("cs")));
    EXPECT_TRUE(world.apiRequests(QStringLiteral("onboarding/create")).isEmpty());

    answers.insert(QStringLiteral("create"), HttpResponse::json(200, R"({"ok":true,"orgSlug":"nova","workspaceSlug":"w"})"));
    // The blank workspace name gives way to the fallback, which in the personal pack also serves
    // as the name of the organisation. The locale "de" is not one that can be sent, so "cs" goes
    // out in its place.
    runTask(model.create(QStringLiteral("Můj prostor"), QStringLiteral("de")));
    EXPECT_EQ(lastBody(QStringLiteral("create")),
              (QJsonObject {{"pack", "personal"}, {"orgName", "Můj prostor"}, {"workspaceName", "Můj prostor"},
                            {"locale", "cs"}}));
    EXPECT_EQ(model.joinedSlug(), QStringLiteral("nova"));
    EXPECT_FALSE(model.busy());
    EXPECT_EQ(session->currentOrgId(), QStringLiteral("org-new"));
    EXPECT_EQ(session->phase().kind, Kind::signedIn);
    // The choice is stored under the slug, so the next start can open the same organisation.
    EXPECT_EQ(world.defaults.value(SessionModel::currentOrgSlugKey).toString(), QStringLiteral("nova"));
}

TEST_F(OnboardingModelTest, FailedCreateKeepsTheDraftAndSetsTheProblem)
{
    OnboardingModel model(session.get());
    model.setOrgName(QStringLiteral("Studio"));
    answers.insert(QStringLiteral("create"), HttpResponse::json(409, R"({"error":"slug_taken"})"));
    // No pack is chosen and no fallback given: the typed organisation name is enough to send the
    // request.
    runTask(model.create({}, QStringLiteral("en")));
    EXPECT_EQ(model.problem(), Problem::slugTaken);
    EXPECT_EQ(model.draft().orgName, QStringLiteral("Studio"));
    EXPECT_FALSE(model.busy());
    EXPECT_FALSE(model.joinedSlug());
    // The next choice clears the old problem, so it does not hang over a changed draft.
    model.choose(OnboardingPack::freelancer);
    EXPECT_FALSE(model.problem());
}

TEST_F(OnboardingModelTest, PreviewThatIsAlreadyAcceptedJoinsAtOnce)
{
    OnboardingModel model(session.get());
    answers.insert(QStringLiteral("invitation"), HttpResponse::json(200, R"({"ok":true,"invitation":{"orgName":"Nova",
        "role":"member","expiresAt":"2027-02-01T00:00:00Z","email":"jana@example.com","accepted":true}})"));
    answers.insert(QStringLiteral("accept"), HttpResponse::json(200, R"({"ok":true,"orgSlug":"nova"})"));
    // Takes a whole link and sends only the token at its end. As the preview says the invitation
    // is already accepted, the model goes straight on to accept it, without another call from the
    // test.
    runTask(model.openInvitation(QStringLiteral("https://app.orbrin.cz/invite/") + token));
    EXPECT_EQ(model.step(), Step::invite);
    EXPECT_EQ(lastBody(QStringLiteral("invitation")), (QJsonObject {{"token", token}}));
    EXPECT_EQ(lastBody(QStringLiteral("accept")), (QJsonObject {{"token", token}}));
    EXPECT_TRUE(model.preview());
    EXPECT_EQ(model.joinedSlug(), QStringLiteral("nova"));
    EXPECT_FALSE(model.previewing());
    EXPECT_FALSE(model.busy());
    EXPECT_EQ(session->currentOrgId(), QStringLiteral("org-new"));
}

TEST_F(OnboardingModelTest, PreviewProblemBelongsToItsToken)
{
    OnboardingModel model(session.get());
    answers.insert(QStringLiteral("invitation"), HttpResponse::json(410, R"({"error":"expired"})"));
    runTask(model.openInvitation(token));
    EXPECT_EQ(model.inviteProblem(), Problem::expired);
    EXPECT_FALSE(model.preview());
    // inviteProblem() holds only for the token that caused it and disappears when another one is
    // entered, while problem() keeps the last result.
    model.setInviteText(QStringLiteral("Another-token-12345678"));
    EXPECT_FALSE(model.inviteProblem());
    EXPECT_EQ(model.problem(), Problem::expired);

    // Text without a token asks nothing.
    const auto asked = world.apiRequests(QStringLiteral("onboarding/invitation")).size();
    // Neither the preview nor the acceptance may send a request for text in which no token is
    // found.
    model.setInviteText(QStringLiteral("short"));
    runTask(model.previewInvitation());
    runTask(model.acceptInvitation());
    EXPECT_EQ(world.apiRequests(QStringLiteral("onboarding/invitation")).size(), asked);
    EXPECT_TRUE(world.apiRequests(QStringLiteral("onboarding/accept")).isEmpty());
}

TEST_F(OnboardingModelTest, JoinAListedInvitation)
{
    OnboardingModel model(session.get());
    const OnboardingRepository::PendingInvitation invitation {QStringLiteral("i1"), QStringLiteral("Nova"), {},
                                                              QStringLiteral("member"), {}, QStringLiteral("x")};
    answers.insert(QStringLiteral("join"), HttpResponse::json(409, R"({"error":"wrong_account"})"));
    runTask(model.join(invitation));
    EXPECT_EQ(model.problem(), Problem::wrongAccount);
    // The mark on the invitation being joined must be cleared after a failure too, or its row
    // would stay busy.
    EXPECT_FALSE(model.joining());
    EXPECT_FALSE(model.busy());

    // Joined, but the organisation is not in the reloaded account: no choice is stored.
    answers.insert(QStringLiteral("join"), HttpResponse::json(200, R"({"ok":true,"orgSlug":"gone"})"));
    runTask(model.join(invitation));
    EXPECT_EQ(lastBody(QStringLiteral("join")), (QJsonObject {{"invitationId", "i1"}}));
    EXPECT_EQ(model.joinedSlug(), QStringLiteral("gone"));
    EXPECT_FALSE(world.defaults.contains(SessionModel::currentOrgSlugKey));
}

TEST_F(OnboardingModelTest, EqualWritesAreSilent)
{
    OnboardingModel model(session.get());
    QSignalSpy spy(&model, &OnboardingModel::changed);
    // The model already stands at this step and the name is already empty, so neither call may
    // signal a change.
    model.go(Step::pack);
    model.setOrgName(QString());
    EXPECT_EQ(spy.count(), 0);
    model.choose(OnboardingPack::agency);
    // Choosing a pack is announced once, however many fields it touches.
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(model.progressStep(), 1);
}

} // namespace
