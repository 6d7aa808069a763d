/*
 * Checks the form model for creating a space: its defaults, the choices it loads, how a template
 * fills it in, when it can be saved and what creation sends. A local HTTP server plays queued
 * responses, so a test queues the answer first, then runs load or create, then inspects the last
 * request. Most tests start from a model that has already loaded the options, which costs one
 * request and shows up in the request counts. Creation needs those options as well as a valid
 * name, and only a successful one moves the shared change counter.
 */
#include "OrbrinKit/Spaces/SpacesNewSpaceModel.h"

#include "OrbrinKit/Workplace/WorkChanges.h"
#include "tests/OrbrinCore/SignedInBackend.h"
#include "tests/support/RunTask.h"
#include "tests/support/TestHttpServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using TestSupport::HttpResponse;
using TestSupport::runTask;

// Staff Jana (the person), Petr and Eva; Alfa without a space and Beta
// with one; the templates launch (violet rocket, internal project),
// plain (no look, client, no project) and review (no project).
const QByteArray options = R"({"data":{"orgId":"o-options","personal":false,"me":"u1",
    "staff":[{"id":"u1","name":"Jana Nováková","color":"teal"},{"id":"u2","name":"Petr Malý","color":"blue"},
             {"id":"u3","name":"Eva","color":"red"}],
    "companies":[{"id":"c1","name":"Alfa"},{"id":"c2","name":"Beta","workspaceId":"s5"},{"id":"c3","name":"Gama","workspaceId":null}],
    "templates":[
      {"id":"launch","origin":"studio","name":"Launch","description":"","color":"violet","icon":"rocket",
       "kind":"internal","project":true,"phases":[],"items":[],"uses":0},
      {"id":"plain","origin":"studio","name":"Plain","description":"","kind":"client","project":false,
       "phases":[],"items":[],"uses":0},
      {"id":"review","origin":"studio","name":"Review","description":"","color":"pink","icon":"star",
       "kind":"personal","project":false,"phases":[],"items":[],"uses":0}]}})";

// Answer to a successful creation; create returns its "id", so tests expect "s-new".
const QByteArray created = R"({"ok":true,"id":"s-new","slug":"web-shop","orgSlug":"acme"})";

class SpacesNewSpaceModelTest : public ::testing::Test {
protected:
    SpacesNewSpaceModelTest()
    {
        workplace.backend = TestSupport::signedInBackend(server, &network);
        workplace.account.userId = QStringLiteral("u1");
        // Differs on purpose from "o-options" in the loaded choices, so a creation request shows
        // which of the two organisation ids was sent.
        workplace.org.id = QStringLiteral("o-workplace");
        workplace.org.slug = QStringLiteral("acme");
    }

    // Builds a model and loads the choices into it. The response has to be queued before load
    // runs, because that request takes it.
    std::unique_ptr<SpacesNewSpaceModel> loadedModel(std::optional<QString> templateId = std::nullopt,
                                                     std::optional<bool> project = std::nullopt)
    {
        auto model = std::make_unique<SpacesNewSpaceModel>(workplace, templateId, project);
        server.enqueue(HttpResponse::json(200, options));
        runTask(model->load());
        return model;
    }

    // Parses the body of the latest request. A body that is not a JSON object gives an empty
    // object, so comparisons with expected fields then fail instead of crashing.
    QJsonObject lastBody() const { return QJsonDocument::fromJson(server.lastRequest().body).object(); }

    // Members are destroyed in reverse order: the workplace with its backend first, then the
    // network manager that backend was given, then the server.
    TestSupport::TestHttpServer server;
    QNetworkAccessManager network;
    Workplace workplace;
};

TEST_F(SpacesNewSpaceModelTest, StartsWithTheDefaultsAndNothingToChooseFrom)
{
    SpacesNewSpaceModel model(workplace);
    EXPECT_EQ(model.name(), QString());
    EXPECT_EQ(model.color(), QStringLiteral("teal"));
    EXPECT_EQ(model.icon(), QStringLiteral("globe"));
    EXPECT_EQ(model.kind(), SpaceKind::client);
    EXPECT_EQ(model.companyId(), std::nullopt);
    EXPECT_TRUE(model.project());
    EXPECT_EQ(model.templateId(), std::nullopt);
    EXPECT_FALSE(model.saving());
    EXPECT_EQ(model.error(), std::nullopt);

    // The name is long enough, so the refusal to save below comes from the choices not being
    // loaded.
    model.setName(QStringLiteral("Web shop"));
    EXPECT_FALSE(model.canSave());
    EXPECT_TRUE(model.personalAllowed());
    EXPECT_EQ(model.owner(), std::nullopt);
    EXPECT_TRUE(model.templates().isEmpty() && model.staff().isEmpty() && model.companies().isEmpty());
    // A chosen owner is returned as it is, even while the staff list is empty. Without one,
    // owner() has nothing to give until the choices bring the person's own id.
    model.setOwnerId(QStringLiteral("u2"));
    EXPECT_EQ(model.owner(), QStringLiteral("u2"));

    // The third constructor argument replaces the default for the project switch, which is on.
    SpacesNewSpaceModel projectOff(workplace, std::nullopt, false);
    EXPECT_FALSE(projectOff.project());
}

TEST_F(SpacesNewSpaceModelTest, LoadPostsTheOrganisationSlugAndFillsTheChoices)
{
    const auto model = loadedModel();
    EXPECT_EQ(server.lastRequest().path, QStringLiteral("/api/mobile/v1/spaces/new-options"));
    // Compares the whole object, so an additional field in the request would fail the test too.
    EXPECT_EQ(lastBody(), (QJsonObject {{"orgSlug", "acme"}}));
    ASSERT_TRUE(model->options());
    EXPECT_FALSE(model->personalAllowed());
    // No owner was chosen; the "me" field of the loaded choices, "u1", fills in.
    EXPECT_EQ(model->owner(), QStringLiteral("u1"));
    EXPECT_EQ(model->staff().size(), 3);
    EXPECT_EQ(model->templates().size(), 3);
}

TEST_F(SpacesNewSpaceModelTest, AFailedLoadKeepsTheFormClosed)
{
    SpacesNewSpaceModel model(workplace);
    model.setName(QStringLiteral("Web shop"));
    // The "error" text in the body of a failed answer becomes the code of the server error, here
    // "boom".
    server.enqueue(HttpResponse::json(500, R"({"error":"boom"})"));
    runTask(model.load());
    EXPECT_EQ(model.error(), OrbrinError::server(QStringLiteral("boom")));
    EXPECT_EQ(model.options(), std::nullopt);
    EXPECT_FALSE(model.canSave());

    // A later successful load fills the choices and leaves the error to the sheet.
    server.enqueue(HttpResponse::json(200, options));
    runTask(model.load());
    EXPECT_TRUE(model.canSave());
    EXPECT_EQ(model.error(), OrbrinError::server(QStringLiteral("boom")));
}

TEST_F(SpacesNewSpaceModelTest, NameNeedsTwoCharactersAfterTrimming)
{
    const auto model = loadedModel();
    struct Case {
        QString name;
        bool canSave;
    };
    // The name is judged by characters as a reader sees them, after white space, including line
    // breaks, is cut from both ends. The accented e below is two code units but one character, so
    // it is too short alone; with another e it has three units, two characters, and passes.
    const Case cases[] {
        {QString(), false},
        {QStringLiteral(" a "), false},
        {QStringLiteral(" \n\t "), false},
        {QStringLiteral("ab"), true},
        {QStringLiteral("\n ab \n"), true},
        // A letter with a combining mark is one character.
        {QStringLiteral(" e\u0301 "), false},
        {QStringLiteral("e\u0301e"), true},
    };
    for (const Case& c : cases) {
        model->setName(c.name);
        EXPECT_EQ(model->canSave(), c.canSave) << c.name.toStdString();
    }
}

TEST_F(SpacesNewSpaceModelTest, ChoosingATemplateAppliesItsLookKindAndProjectOnlyOnce)
{
    const auto model = loadedModel();
    // Switched off first, so the check that it is on again proves that the template did it; the
    // default is already on.
    model->setProject(false);
    model->setTemplateId(QStringLiteral("launch"));
    EXPECT_EQ(model->color(), QStringLiteral("violet"));
    EXPECT_EQ(model->icon(), QStringLiteral("rocket"));
    EXPECT_EQ(model->kind(), SpaceKind::internal);
    EXPECT_TRUE(model->project());
    ASSERT_TRUE(model->chosenTemplate());
    EXPECT_EQ(model->chosenTemplate()->id, QStringLiteral("launch"));

    // The same template again changes nothing the person changed since.
    model->setColor(QStringLiteral("red"));
    // Setting the id already chosen must not apply the template again, or the red picked by hand
    // would go back to violet.
    model->setTemplateId(QStringLiteral("launch"));
    EXPECT_EQ(model->color(), QStringLiteral("red"));

    // No look keeps the form's; its kind always replaces; no project keeps the switch.
    model->setTemplateId(QStringLiteral("plain"));
    // Plain carries neither colour nor icon, so the red set by hand and the rocket left by launch
    // both stay, while its kind turns internal back into client.
    EXPECT_EQ(model->color(), QStringLiteral("red"));
    EXPECT_EQ(model->icon(), QStringLiteral("rocket"));
    EXPECT_EQ(model->kind(), SpaceKind::client);
    EXPECT_TRUE(model->project());

    // Blank, or an unknown id, changes nothing else.
    model->setTemplateId(std::nullopt);
    model->setTemplateId(QStringLiteral("gone"));
    EXPECT_EQ(model->chosenTemplate(), std::nullopt);
    EXPECT_EQ(model->kind(), SpaceKind::client);
}

TEST_F(SpacesNewSpaceModelTest, APresetTemplateAppliesInFullWhenTheChoicesArrive)
{
    SpacesNewSpaceModel model(workplace, QStringLiteral("review"), true);
    EXPECT_EQ(model.templateId(), QStringLiteral("review"));
    // The id is known from the start, but its look cannot be applied until load brings the
    // templates, so the default colour still stands here.
    EXPECT_EQ(model.color(), QStringLiteral("teal"));
    EXPECT_TRUE(model.project());

    server.enqueue(HttpResponse::json(200, options));
    runTask(model.load());
    EXPECT_EQ(model.color(), QStringLiteral("pink"));
    EXPECT_EQ(model.icon(), QStringLiteral("star"));
    EXPECT_EQ(model.kind(), SpaceKind::personal);
    // Unlike a template chosen in the form, this one switches the project off.
    EXPECT_FALSE(model.project());
}

TEST_F(SpacesNewSpaceModelTest, CompaniesWithASpaceAreOfferedOnlyWhileChosen)
{
    const auto model = loadedModel();
    // Asks the model again on each call, because the offered list depends on the company chosen at
    // that moment.
    const auto ids = [&] {
        QStringList out;
        for (const auto& company : model->companies())
            out.append(company.id);
        return out;
    };
    // Beta (c2) already has the space s5 and is left out. Gama's null workspaceId counts the same
    // as Alfa's missing one.
    EXPECT_EQ(ids(), (QStringList {"c1", "c3"}));
    // The chosen company has to stay in the list even though it has a space, and it keeps its
    // place between c1 and c3. Choosing another one drops it again.
    model->setCompanyId(QStringLiteral("c2"));
    EXPECT_EQ(ids(), (QStringList {"c1", "c2", "c3"}));
    model->setCompanyId(QStringLiteral("c1"));
    EXPECT_EQ(ids(), (QStringList {"c1", "c3"}));
}

TEST_F(SpacesNewSpaceModelTest, CreateSendsTheFormBumpsTheChangesOnceAndReturnsTheId)
{
    const auto model = loadedModel();
    // The surrounding white space is cut only in the request; the last check finds it still in the
    // form.
    model->setName(QStringLiteral("  Web shop \n"));
    model->setCompanyId(QStringLiteral("c1"));
    model->setTeam({QStringLiteral("u3")});
    model->setDueOn(CalendarDay {2025, 3, 7});
    // Read just before creation, since the counter is shared by the process and its absolute value
    // depends on what ran earlier.
    const qint64 before = WorkChanges::shared().version();
    server.enqueue(HttpResponse::json(200, created));

    EXPECT_EQ(runTask(model->create()), QStringLiteral("s-new"));

    EXPECT_EQ(WorkChanges::shared().version(), before + 1);
    EXPECT_FALSE(model->saving());
    EXPECT_EQ(model->error(), std::nullopt);
    EXPECT_EQ(server.lastRequest().path, QStringLiteral("/api/mobile/v1/spaces/create"));
    const QJsonObject body = lastBody();
    // The options' organisation, not the workplace's; the person as owner.
    EXPECT_EQ(body.value("orgId"), QJsonValue("o-options"));
    EXPECT_EQ(body.value("name"), QJsonValue("Web shop"));
    EXPECT_EQ(body.value("color"), QJsonValue("teal"));
    EXPECT_EQ(body.value("icon"), QJsonValue("globe"));
    EXPECT_EQ(body.value("companyId"), QJsonValue("c1"));
    // No owner was set, so the person's own "u1" is sent. The day is written as year, month and
    // day with leading zeros: 2025, 3, 7 becomes "2025-03-07".
    EXPECT_EQ(body.value("project").toObject(),
              (QJsonObject {{"dueOn", "2025-03-07"}, {"ownerId", "u1"}, {"team", QJsonArray {"u3"}}}));
    // The form keeps its values.
    EXPECT_EQ(model->name(), QStringLiteral("  Web shop \n"));
}

TEST_F(SpacesNewSpaceModelTest, APersonalSpaceIsSentWithoutProject)
{
    const auto model = loadedModel();
    model->setName(QStringLiteral("Mine"));
    model->setKind(SpaceKind::personal);
    model->setCompanyId(QStringLiteral("c1"));
    // The switch is still on and a company is still chosen, so their absence from the request is
    // decided by the personal kind at sending time, not by cleared form fields.
    ASSERT_TRUE(model->project());
    server.enqueue(HttpResponse::json(200, created));
    ASSERT_TRUE(runTask(model->create()));
    EXPECT_FALSE(lastBody().contains("project"));
    // A missing key would read as undefined, for which isNull() is false, so this also proves that
    // the key is sent with an explicit null.
    EXPECT_TRUE(lastBody().value("companyId").isNull());
}

TEST_F(SpacesNewSpaceModelTest, WhileSavingASecondCreateSendsNothing)
{
    const auto model = loadedModel();
    model->setName(QStringLiteral("Web shop"));
    server.enqueue(HttpResponse::json(200, created));
    // Connected after the name is set, so that only the changes made by creation are counted.
    QSignalSpy changes(model.get(), &SpacesNewSpaceModel::changed);

    // The call runs up to its first wait before it returns, so saving is already on here although
    // nothing has been awaited. The task is kept pending while the second call is tried.
    auto first = model->create();
    EXPECT_TRUE(model->saving());
    EXPECT_FALSE(model->canSave());
    // Refused because saving is on: it ends with no id and, as the request count below shows,
    // without reaching the server.
    EXPECT_EQ(runTask(model->create()), std::nullopt);
    EXPECT_EQ(runTask(std::move(first)), QStringLiteral("s-new"));

    EXPECT_FALSE(model->saving());
    EXPECT_EQ(server.requestCount(), 2); // the options and one creation
    EXPECT_EQ(changes.count(), 2);       // saving on, saving off
}

TEST_F(SpacesNewSpaceModelTest, FailedCreationKeepsTheErrorAndTheForm)
{
    const auto model = loadedModel();
    model->setName(QStringLiteral("Web shop"));
    const qint64 before = WorkChanges::shared().version();
    struct Case {
        const char* name;
        HttpResponse response;
        OrbrinError expected;
    };
    // Three ways to fail: a successful status without an id becomes "create_failed", a server code
    // is passed on as it is, and status 403 becomes the forbidden error.
    const Case cases[] {
        {"no id", HttpResponse::json(200, R"({"ok":true,"slug":"web"})"),
         OrbrinError::server(QStringLiteral("create_failed"))},
        {"server code", HttpResponse::json(500, R"({"error":"name_taken"})"),
         OrbrinError::server(QStringLiteral("name_taken"))},
        {"forbidden", HttpResponse::json(403, R"({"error":"forbidden"})"), OrbrinError::forbidden()},
    };
    for (const Case& c : cases) {
        // Clears the error of the previous case, so the one compared below belongs to this case.
        // The same model serves all three, which also shows that the form can be sent again after
        // a failure.
        model->setError(std::nullopt);
        server.enqueue(c.response);
        EXPECT_EQ(runTask(model->create()), std::nullopt) << c.name;
        EXPECT_EQ(model->error(), c.expected) << c.name;
        EXPECT_FALSE(model->saving()) << c.name;
        EXPECT_TRUE(model->canSave()) << c.name;
        EXPECT_EQ(model->name(), QStringLiteral("Web shop")) << c.name;
    }
    // Nothing was created in any of the cases, so other views must not be told to reload.
    EXPECT_EQ(WorkChanges::shared().version(), before);
}

TEST_F(SpacesNewSpaceModelTest, CreateRefusesAFormThatCannotBeSaved)
{
    // The two refusals have different causes: this model has a good name but no choices, the next
    // one has choices but a name of one character after trimming.
    SpacesNewSpaceModel unloaded(workplace);
    unloaded.setName(QStringLiteral("Web shop"));
    EXPECT_EQ(runTask(unloaded.create()), std::nullopt);
    const auto model = loadedModel();
    model->setName(QStringLiteral(" a "));
    EXPECT_EQ(runTask(model->create()), std::nullopt);
    EXPECT_EQ(server.requestCount(), 1); // the options only
    EXPECT_FALSE(model->saving());
}

} // namespace
