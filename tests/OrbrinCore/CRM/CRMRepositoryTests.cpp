/*
 * Runs CRMRepository against a local HTTP server and checks what each write sends and how each
 * answer is treated. The fixture joins a scripted server, a network manager and a signed-in
 * repository; a test awaits a write through runTask and then reads back the recorded requests.
 * Recorded requests pile up within a test, so indexes follow the order of the calls. The last two
 * tests need no server and cover the key conversion and the building of a deal from its wire form.
 */
#include "OrbrinCore/API/OrbrinError.h"
#include "OrbrinCore/CRM/CRMRepository.h"
#include "OrbrinCore/JSON/JSONCodec.h"
#include "OrbrinCore/JSON/JSONValue.h"
#include "tests/OrbrinCore/SignedInBackend.h"

#include "tests/support/RunTask.h"
#include "tests/support/TestHttpServer.h"

#include <gtest/gtest.h>

#include <QNetworkAccessManager>

namespace {

// The own API on a local server: records each request and answers as told.
class ServerAPI {
public:
    // The path is stored without the API prefix, and the body already decoded, so that tests can
    // compare whole objects.
    struct Request {
        QString path;
        JSONValue::Object body;
    };
    // Sent with status 200 as long as neither kind of failure below is set.
    QByteArray answer = QByteArrayLiteral(R"({"ok":true})");
    // Status and body of an error answer; it stays in force for later requests until reset.
    std::optional<std::pair<int, QByteArray>> failure;
    // Drops the connection without an answer and takes precedence over failure and answer.
    bool transportFailure = false;
    TestSupport::TestHttpServer server;

    ServerAPI()
    {
        // The handler captures this and reads the members anew for each request, so a test can
        // change the answer between two calls. The object must stay at its address, which the
        // fixture ensures by holding it through a pointer.
        server.setHandler([this](const TestSupport::HttpRequest&) {
            if (transportFailure)
                return TestSupport::HttpResponse::dropped();
            if (failure)
                return TestSupport::HttpResponse::json(failure->first, failure->second);
            return TestSupport::HttpResponse::json(200, answer);
        });
    }

    // Builds the list anew from the server's record on each call. A body that is valid JSON but no
    // object shows up as an empty object, while one that isn't JSON makes the decode throw.
    QList<Request> requests() const
    {
        QList<Request> out;
        for (const auto& request : server.requests()) {
            QString path = request.path;
            path.remove(QStringLiteral("/api/mobile/v1/"));
            out.push_back({path, JSONCodec::decode<JSONValue>(request.body).objectValue().value_or(JSONValue::Object {})});
        }
        return out;
    }
};

// The member order matters: the repository's initializer uses api and network, so both have to be
// declared before it, and they are destroyed after it.
struct Fixture : ::testing::Test {
    std::unique_ptr<ServerAPI> server = std::make_unique<ServerAPI>();
    ServerAPI* api = server.get();
    QNetworkAccessManager network;
    CRMRepository repository {TestSupport::signedInBackend(api->server, &network)};

    // The record an edit starts from; CompanyEdit is compared with it to find out what changed.
    CRMCompanyDetail stored() const
    {
        CRMCompanyDetail c;
        c.id = QStringLiteral("c1");
        c.name = QStringLiteral("Acme");
        c.website = QStringLiteral("acme.cz");
        return c;
    }

    // Expects refusal before anything goes out. The final check covers the whole test and not just
    // this task, so call it before any write that succeeds.
    void expectInvalid(QCoro::Task<> task)
    {
        try {
            TestSupport::runTask(std::move(task));
            // Reached when the task finishes without throwing, which would otherwise pass
            // unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const OrbrinError& e) {
            EXPECT_EQ(e.kind(), OrbrinError::Kind::invalid);
        }
        EXPECT_TRUE(api->requests().isEmpty());
    }
};

using CRMRepositoryWrites = Fixture;

} // namespace

TEST_F(CRMRepositoryWrites, CompanyUpdateSendsOnlyTheChangedFactsInCamelCase)
{
    CompanyEdit edit = CompanyEdit::from(stored());
    // The space is removed on the way out, so 12345679 is sent. Name and website equal the stored
    // ones and are therefore absent from the body.
    edit.ico = QStringLiteral("1234 5679");
    TestSupport::runTask(repository.saveCompanyEdit(QStringLiteral("c1"), edit));
    ASSERT_EQ(api->requests().size(), 1);
    EXPECT_EQ(api->requests()[0].path, QStringLiteral("crm/companies/update"));
    EXPECT_EQ(api->server.lastRequest().header("authorization"), "Bearer test-access-token");
    EXPECT_EQ(api->requests()[0].body, (JSONValue::Object {{QStringLiteral("companyId"), QStringLiteral("c1")},
                                                         {QStringLiteral("ico"), QStringLiteral("12345679")}}));

    edit = CompanyEdit::from(stored());
    edit.address = QStringLiteral("Praha");
    // Blank text in a field that had a value is a change too: it is sent as null to clear the
    // website. The index 1 below is right because the first request is still recorded.
    edit.website = QStringLiteral("  ");
    TestSupport::runTask(repository.saveCompanyEdit(QStringLiteral("c1"), edit));
    EXPECT_EQ(api->requests()[1].body, (JSONValue::Object {{QStringLiteral("companyId"), QStringLiteral("c1")},
                                                         {QStringLiteral("address"), QStringLiteral("Praha")},
                                                         {QStringLiteral("website"), JSONValue::null()}}));
}

TEST_F(CRMRepositoryWrites, UnchangedCompanySendsNothingAndInvalidIsRefused)
{
    // An edit equal to the record completes normally without a request.
    TestSupport::runTask(repository.saveCompanyEdit(QStringLiteral("c1"), CompanyEdit::from(stored())));
    EXPECT_TRUE(api->requests().isEmpty());
    CompanyEdit edit = CompanyEdit::from(stored());
    edit.name = QStringLiteral("   ");
    // A valid change to the notes doesn't save the edit: the blank name makes the whole of it
    // invalid, so no part is sent.
    edit.notes = QStringLiteral("changed");
    expectInvalid(repository.saveCompanyEdit(QStringLiteral("c1"), edit));
}

TEST_F(CRMRepositoryWrites, InvalidFormsSendNothing)
{
    DealEdit deal;
    deal.title = QStringLiteral("Web");
    deal.currency = QStringLiteral("CZK");
    // Out of range here is refused, whereas CRMDealForm caps a typed 150 at 100.
    deal.probability = 150;
    expectInvalid(repository.saveDealEdit(QStringLiteral("d1"), deal));
    // The address x@y is the one unacceptable entry; the name is fine and the others are empty.
    expectInvalid(repository.updateContact(QStringLiteral("p1"), ContactDraft {QStringLiteral("Jana"), {}, QStringLiteral("x@y"), {}}));
    // A touch whose body is just whitespace has nothing to record and is refused.
    expectInvalid(repository.createTouch(QStringLiteral("c1"), TouchDraft {TouchKind::note, QStringLiteral(" \n"), {}, {}},
                                         CalendarDay {2025, 1, 1}));
}

TEST_F(CRMRepositoryWrites, DealUpdateOfARetainerSendsNoValue)
{
    DealEdit deal;
    deal.title = QStringLiteral("Care");
    deal.currency = QStringLiteral("EUR");
    // For a retainer the value key is missing altogether instead of being null, so the request
    // says nothing about the value.
    deal.isRetainer = true;
    deal.stage = DealStage::lost;
    deal.lossCategory = LossCategory::timing;
    TestSupport::runTask(repository.saveDealEdit(QStringLiteral("d1"), deal));
    const auto request = api->requests().at(0);
    EXPECT_EQ(request.path, QStringLiteral("crm/deals/update"));
    EXPECT_FALSE(request.body.contains(QStringLiteral("value")));
    EXPECT_EQ(request.body.value(QStringLiteral("dealId")), JSONValue(QStringLiteral("d1")));
    EXPECT_EQ(request.body.value(QStringLiteral("lossCategory")), JSONValue(QStringLiteral("timing")));
    // The deal is lost but no reason was given, so the key goes out as null beside the category.
    EXPECT_EQ(request.body.value(QStringLiteral("lostReason")), JSONValue::null());
}

TEST_F(CRMRepositoryWrites, TouchCreationDatesOnlyOtherDays)
{
    // The current day is passed in, so the result doesn't depend on the clock of the machine.
    const CalendarDay today {2025, 4, 10};
    TouchDraft touch {TouchKind::meeting, QStringLiteral(" Met at fair "), std::nullopt, today};
    TestSupport::runTask(repository.createTouch(QStringLiteral("c1"), touch, today));
    // A touch dated today sends null for the day, as the first body below shows; the day before is
    // sent as 2025-04-09.
    touch.happenedOn = today.addingDays(-1);
    touch.contactId = QStringLiteral("p1");
    TestSupport::runTask(repository.createTouch(QStringLiteral("c1"), touch, today));
    ASSERT_EQ(api->requests().size(), 2);
    EXPECT_EQ(api->requests()[0].path, QStringLiteral("crm/touches/create"));
    EXPECT_EQ(api->requests()[0].body, (JSONValue::Object {{QStringLiteral("companyId"), QStringLiteral("c1")},
                                                         {QStringLiteral("kind"), QStringLiteral("meeting")},
                                                         {QStringLiteral("body"), QStringLiteral("Met at fair")},
                                                         {QStringLiteral("contactId"), JSONValue::null()},
                                                         {QStringLiteral("happenedOn"), JSONValue::null()}}));
    EXPECT_EQ(api->requests()[1].body.value(QStringLiteral("happenedOn")), JSONValue(QStringLiteral("2025-04-09")));
    EXPECT_EQ(api->requests()[1].body.value(QStringLiteral("contactId")), JSONValue(QStringLiteral("p1")));
}

TEST_F(CRMRepositoryWrites, ArchiveContactAndTouchRemoval)
{
    // Archiving and restoring are the same call with a different flag.
    TestSupport::runTask(repository.setCompanyArchived(QStringLiteral("c1"), true));
    TestSupport::runTask(repository.setCompanyArchived(QStringLiteral("c1"), false));
    TestSupport::runTask(repository.removeContact(QStringLiteral("p1")));
    TestSupport::runTask(repository.removeTouch(QStringLiteral("t1")));
    TestSupport::runTask(repository.updateContact(QStringLiteral("p1"), ContactDraft {QStringLiteral(" Jana "), {}, {}, {}}));
    ASSERT_EQ(api->requests().size(), 5);
    EXPECT_EQ(api->requests()[0].path, QStringLiteral("crm/companies/archive"));
    EXPECT_EQ(api->requests()[0].body.value(QStringLiteral("archived")), JSONValue(true));
    EXPECT_EQ(api->requests()[1].body.value(QStringLiteral("archived")), JSONValue(false));
    EXPECT_EQ(api->requests()[2].path, QStringLiteral("crm/contacts/remove"));
    EXPECT_EQ(api->requests()[2].body, (JSONValue::Object {{QStringLiteral("contactId"), QStringLiteral("p1")}}));
    EXPECT_EQ(api->requests()[3].body, (JSONValue::Object {{QStringLiteral("touchId"), QStringLiteral("t1")}}));
    EXPECT_EQ(api->requests()[4].path, QStringLiteral("crm/contacts/update"));
    EXPECT_EQ(api->requests()[4].body.value(QStringLiteral("name")), JSONValue(QStringLiteral("Jana")));
    EXPECT_EQ(api->requests()[4].body.value(QStringLiteral("contactId")), JSONValue(QStringLiteral("p1")));
    // The four draft fields plus the contact's id: empty fields are sent as well, unlike in a
    // company update, which sends just the changes.
    EXPECT_EQ(api->requests()[4].body.size(), 5);
}

TEST_F(CRMRepositoryWrites, Answers)
{
    // The flag has to be a boolean, but its value is not acted upon, so false still counts as a
    // completed write. Text in its place, or a body that isn't JSON, fails in the decoder.
    api->answer = QByteArrayLiteral(R"({"ok":false})");
    EXPECT_NO_THROW(TestSupport::runTask(repository.removeTouch(QStringLiteral("t1"))));
    api->answer = QByteArrayLiteral("<html>");
    EXPECT_THROW(TestSupport::runTask(repository.removeTouch(QStringLiteral("t1"))), JSONCodec::DecodingError);
    api->answer = QByteArrayLiteral(R"({"ok":"yes"})");
    EXPECT_THROW(TestSupport::runTask(repository.removeTouch(QStringLiteral("t1"))), JSONCodec::DecodingError);

    // The error code in the body, not the status 409, is what the resulting OrbrinError is built
    // from.
    api->failure = std::pair(409, QByteArrayLiteral(R"({"error":"stale_record"})"));
    try {
        TestSupport::runTask(repository.removeTouch(QStringLiteral("t1")));
        ADD_FAILURE() << "no error";
    } catch (const OrbrinError& e) {
        EXPECT_EQ(e, OrbrinError::server(QStringLiteral("stale_record")));
    }
    api->failure = std::pair(403, QByteArrayLiteral(R"({"error":"forbidden"})"));
    EXPECT_THROW(TestSupport::runTask(repository.removeTouch(QStringLiteral("t1"))), OrbrinError);
    api->failure.reset();
    // Nothing comes back in this case, so there is no status or code to read.
    api->transportFailure = true;
    try {
        TestSupport::runTask(repository.removeTouch(QStringLiteral("t1")));
        ADD_FAILURE() << "no error";
    } catch (...) {
        EXPECT_EQ(OrbrinError::from(std::current_exception()), OrbrinError::offline());
    }
}

TEST(CRMWrites, CamelCaseKeys)
{
    EXPECT_EQ(CRMWrites::camelCaseKey(QStringLiteral("ares_checked_at")), QStringLiteral("aresCheckedAt"));
    EXPECT_EQ(CRMWrites::camelCaseKey(QStringLiteral("address_parts")), QStringLiteral("addressParts"));
    EXPECT_EQ(CRMWrites::camelCaseKey(QStringLiteral("name")), QStringLiteral("name"));
    // Empty parts around underscores vanish. The parts left are a and bC; the second gets a
    // capital first letter and lowercase for the rest, which gives aBc.
    EXPECT_EQ(CRMWrites::camelCaseKey(QStringLiteral("_a__bC_")), QStringLiteral("aBc"));
}

TEST(CRMRepositoryDeal, BuildsTheDealFromTheWire)
{
    // Mixes timestamp styles on purpose: T or a space between date and time, with or without
    // fractions, and an offset given as Z or as hours alone.
    auto wire = JSONCodec::decode<MobileV1::CrmDeals::Deal>(R"({
        "id":"d1","title":"Web","company":"Acme","companyId":"c1","companyStatus":"client","renewal":true,
        "billing":"monthly","monthlyAmount":1200.5,"termMonths":12,"stage":"won",
        "stageChangedAt":"2025-03-04T10:00:00Z","value":14406,"currency":"CZK","probability":80,
        "expectedCloseOn":"2025-04-30","nextStepOn":"2025-03-10","lossCategory":"no_budget","position":"a0",
        "closedAt":"2025-03-05T22:30:00.000Z","createdAt":"2025-01-02 08:00:00+01","ownerId":"u1",
        "project":{"id":"p1","name":"Web relaunch","href":"/acme/projects/p1"},"custom":{}})");
    const Deal deal = CRMRepository::deal(wire);
    EXPECT_EQ(deal.companyStatus, CompanyStatus::client);
    EXPECT_EQ(deal.billing, DealBilling::monthly);
    EXPECT_EQ(deal.stage, DealStage::won);
    EXPECT_EQ(deal.termMonths, 12);
    EXPECT_EQ(deal.probability, 80);
    // Kept as the raw text and not turned into a LossCategory, so a value the enum doesn't know
    // isn't lost.
    EXPECT_EQ(deal.lossCategory, QStringLiteral("no_budget"));
    EXPECT_EQ(deal.expectedCloseOn, (CalendarDay {2025, 4, 30}));
    EXPECT_EQ(deal.closedOn, (CalendarDay {2025, 3, 5}));
    ASSERT_TRUE(deal.createdAt.has_value());
    // 08:00 at offset +01 is 07:00 UTC on 2 January 2025, which is 1735801200 seconds.
    EXPECT_EQ(deal.createdAt->secondsSince1970, 1735801200.0);
    ASSERT_TRUE(deal.project.has_value());
    // The slug is the first segment of the project link: /acme/projects/p1 gives acme.
    EXPECT_EQ(deal.project->orgSlug, QStringLiteral("acme"));

    // An unknown status, an unreadable time and a link without segments each leave just their own
    // field empty; the deal is still built.
    wire.companyStatus = QStringLiteral("lead");
    wire.stageChangedAt = QStringLiteral("yesterday");
    wire.project->href = QStringLiteral("///");
    const Deal odd = CRMRepository::deal(wire);
    EXPECT_EQ(odd.companyStatus, std::nullopt);
    EXPECT_EQ(odd.stageChangedAt, std::nullopt);
    EXPECT_EQ(odd.project->orgSlug, std::nullopt);
}
