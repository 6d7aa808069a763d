#include "OrbrinCore/API/JSONObjectPoster.h"
#include "OrbrinCore/API/MobileAPIFailure.h"
#include "OrbrinCore/API/OrbrinError.h"
#include "OrbrinCore/CRM/CRMRepository.h"
#include "OrbrinCore/JSON/JSONCodec.h"

#include "tests/support/RunTask.h"

#include <gtest/gtest.h>

#include <QNetworkReply>

namespace {

// The API client's side of the writes: records each request and answers as
// told, or fails the way the client does.
class RecordingPoster : public JSONObjectPoster {
public:
    struct Request {
        QString path;
        JSONValue::Object body;
        std::optional<bool> retry;
    };
    QList<Request> requests;
    QByteArray answer = QByteArrayLiteral(R"({"ok":true})");
    std::optional<MobileAPIFailure> failure;
    bool transportFailure = false;

    QCoro::Task<QByteArray> postJSON(QString path, JSONValue::Object body, std::optional<bool> retry) override
    {
        requests.push_back({path, body, retry});
        if (failure)
            throw *failure;
        if (transportFailure)
            throw std::runtime_error("connection refused");
        // QCoro 0.8 moves from a non-const lvalue given to co_return: return a copy.
        co_return QByteArray(answer);
    }
};

struct Fixture : ::testing::Test {
    std::shared_ptr<RecordingPoster> api = std::make_shared<RecordingPoster>();
    CRMRepository repository {api};

    CRMCompanyDetail stored() const
    {
        CRMCompanyDetail c;
        c.id = QStringLiteral("c1");
        c.name = QStringLiteral("Acme");
        c.website = QStringLiteral("acme.cz");
        return c;
    }

    void expectInvalid(QCoro::Task<> task)
    {
        try {
            TestSupport::runTask(std::move(task));
            ADD_FAILURE() << "no error";
        } catch (const OrbrinError& e) {
            EXPECT_EQ(e.kind(), OrbrinError::Kind::invalid);
        }
        EXPECT_TRUE(api->requests.isEmpty());
    }
};

using CRMRepositoryWrites = Fixture;

} // namespace

TEST_F(CRMRepositoryWrites, CompanyUpdateSendsOnlyTheChangedFactsInCamelCase)
{
    CompanyEdit edit = CompanyEdit::from(stored());
    edit.ico = QStringLiteral("1234 5679");
    TestSupport::runTask(repository.saveCompanyEdit(QStringLiteral("c1"), edit));
    ASSERT_EQ(api->requests.size(), 1);
    EXPECT_EQ(api->requests[0].path, QStringLiteral("crm/companies/update"));
    EXPECT_FALSE(api->requests[0].retry);
    EXPECT_EQ(api->requests[0].body, (JSONValue::Object {{QStringLiteral("companyId"), QStringLiteral("c1")},
                                                         {QStringLiteral("ico"), QStringLiteral("12345679")}}));

    edit = CompanyEdit::from(stored());
    edit.address = QStringLiteral("Praha");
    edit.website = QStringLiteral("  ");
    TestSupport::runTask(repository.saveCompanyEdit(QStringLiteral("c1"), edit));
    EXPECT_EQ(api->requests[1].body, (JSONValue::Object {{QStringLiteral("companyId"), QStringLiteral("c1")},
                                                         {QStringLiteral("address"), QStringLiteral("Praha")},
                                                         {QStringLiteral("website"), JSONValue::null()}}));
}

TEST_F(CRMRepositoryWrites, UnchangedCompanySendsNothingAndInvalidIsRefused)
{
    TestSupport::runTask(repository.saveCompanyEdit(QStringLiteral("c1"), CompanyEdit::from(stored())));
    EXPECT_TRUE(api->requests.isEmpty());
    CompanyEdit edit = CompanyEdit::from(stored());
    edit.name = QStringLiteral("   ");
    edit.notes = QStringLiteral("changed");
    expectInvalid(repository.saveCompanyEdit(QStringLiteral("c1"), edit));
}

TEST_F(CRMRepositoryWrites, InvalidFormsSendNothing)
{
    DealEdit deal;
    deal.title = QStringLiteral("Web");
    deal.currency = QStringLiteral("CZK");
    deal.probability = 150;
    expectInvalid(repository.saveDealEdit(QStringLiteral("d1"), deal));
    expectInvalid(repository.updateContact(QStringLiteral("p1"), ContactDraft {QStringLiteral("Jana"), {}, QStringLiteral("x@y"), {}}));
    expectInvalid(repository.createTouch(QStringLiteral("c1"), TouchDraft {TouchKind::note, QStringLiteral(" \n"), {}, {}},
                                         CalendarDay {2025, 1, 1}));
}

TEST_F(CRMRepositoryWrites, DealUpdateOfARetainerSendsNoValue)
{
    DealEdit deal;
    deal.title = QStringLiteral("Care");
    deal.currency = QStringLiteral("EUR");
    deal.isRetainer = true;
    deal.stage = DealStage::lost;
    deal.lossCategory = LossCategory::timing;
    TestSupport::runTask(repository.saveDealEdit(QStringLiteral("d1"), deal));
    const auto& request = api->requests.at(0);
    EXPECT_EQ(request.path, QStringLiteral("crm/deals/update"));
    EXPECT_FALSE(request.body.contains(QStringLiteral("value")));
    EXPECT_EQ(request.body.value(QStringLiteral("dealId")), JSONValue(QStringLiteral("d1")));
    EXPECT_EQ(request.body.value(QStringLiteral("lossCategory")), JSONValue(QStringLiteral("timing")));
    EXPECT_EQ(request.body.value(QStringLiteral("lostReason")), JSONValue::null());
}

TEST_F(CRMRepositoryWrites, TouchCreationDatesOnlyOtherDays)
{
    const CalendarDay today {2025, 4, 10};
    TouchDraft touch {TouchKind::meeting, QStringLiteral(" Met at fair "), std::nullopt, today};
    TestSupport::runTask(repository.createTouch(QStringLiteral("c1"), touch, today));
    touch.happenedOn = today.addingDays(-1);
    touch.contactId = QStringLiteral("p1");
    TestSupport::runTask(repository.createTouch(QStringLiteral("c1"), touch, today));
    ASSERT_EQ(api->requests.size(), 2);
    EXPECT_EQ(api->requests[0].path, QStringLiteral("crm/touches/create"));
    EXPECT_EQ(api->requests[0].body, (JSONValue::Object {{QStringLiteral("companyId"), QStringLiteral("c1")},
                                                         {QStringLiteral("kind"), QStringLiteral("meeting")},
                                                         {QStringLiteral("body"), QStringLiteral("Met at fair")},
                                                         {QStringLiteral("contactId"), JSONValue::null()},
                                                         {QStringLiteral("happenedOn"), JSONValue::null()}}));
    EXPECT_EQ(api->requests[1].body.value(QStringLiteral("happenedOn")), JSONValue(QStringLiteral("2025-04-09")));
    EXPECT_EQ(api->requests[1].body.value(QStringLiteral("contactId")), JSONValue(QStringLiteral("p1")));
}

TEST_F(CRMRepositoryWrites, ArchiveContactAndTouchRemoval)
{
    TestSupport::runTask(repository.setCompanyArchived(QStringLiteral("c1"), true));
    TestSupport::runTask(repository.setCompanyArchived(QStringLiteral("c1"), false));
    TestSupport::runTask(repository.removeContact(QStringLiteral("p1")));
    TestSupport::runTask(repository.removeTouch(QStringLiteral("t1")));
    TestSupport::runTask(repository.updateContact(QStringLiteral("p1"), ContactDraft {QStringLiteral(" Jana "), {}, {}, {}}));
    ASSERT_EQ(api->requests.size(), 5);
    EXPECT_EQ(api->requests[0].path, QStringLiteral("crm/companies/archive"));
    EXPECT_EQ(api->requests[0].body.value(QStringLiteral("archived")), JSONValue(true));
    EXPECT_EQ(api->requests[1].body.value(QStringLiteral("archived")), JSONValue(false));
    EXPECT_EQ(api->requests[2].path, QStringLiteral("crm/contacts/remove"));
    EXPECT_EQ(api->requests[2].body, (JSONValue::Object {{QStringLiteral("contactId"), QStringLiteral("p1")}}));
    EXPECT_EQ(api->requests[3].body, (JSONValue::Object {{QStringLiteral("touchId"), QStringLiteral("t1")}}));
    EXPECT_EQ(api->requests[4].path, QStringLiteral("crm/contacts/update"));
    EXPECT_EQ(api->requests[4].body.value(QStringLiteral("name")), JSONValue(QStringLiteral("Jana")));
    EXPECT_EQ(api->requests[4].body.value(QStringLiteral("contactId")), JSONValue(QStringLiteral("p1")));
    EXPECT_EQ(api->requests[4].body.size(), 5);
}

TEST_F(CRMRepositoryWrites, Answers)
{
    api->answer = QByteArrayLiteral(R"({"ok":false})");
    EXPECT_NO_THROW(TestSupport::runTask(repository.removeTouch(QStringLiteral("t1"))));
    api->answer = QByteArrayLiteral("<html>");
    EXPECT_THROW(TestSupport::runTask(repository.removeTouch(QStringLiteral("t1"))), JSONCodec::DecodingError);
    api->answer = QByteArrayLiteral(R"({"ok":"yes"})");
    EXPECT_THROW(TestSupport::runTask(repository.removeTouch(QStringLiteral("t1"))), JSONCodec::DecodingError);

    api->failure = MobileAPIFailure(403, QStringLiteral("forbidden"));
    try {
        TestSupport::runTask(repository.removeTouch(QStringLiteral("t1")));
        ADD_FAILURE() << "no error";
    } catch (const OrbrinError& e) {
        EXPECT_EQ(e.kind(), OrbrinError::Kind::server);
        EXPECT_EQ(e.code(), QStringLiteral("forbidden"));
    }
    api->failure.reset();
    api->transportFailure = true;
    EXPECT_THROW(TestSupport::runTask(repository.removeTouch(QStringLiteral("t1"))), std::runtime_error);
}

TEST(CRMWrites, CamelCaseKeys)
{
    EXPECT_EQ(CRMWrites::camelCaseKey(QStringLiteral("ares_checked_at")), QStringLiteral("aresCheckedAt"));
    EXPECT_EQ(CRMWrites::camelCaseKey(QStringLiteral("address_parts")), QStringLiteral("addressParts"));
    EXPECT_EQ(CRMWrites::camelCaseKey(QStringLiteral("name")), QStringLiteral("name"));
    EXPECT_EQ(CRMWrites::camelCaseKey(QStringLiteral("_a__bC_")), QStringLiteral("aBc"));
}
