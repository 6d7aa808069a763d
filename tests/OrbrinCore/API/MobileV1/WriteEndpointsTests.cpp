/*
 * Fixes the wire format of the endpoints that change data, along with the billing link, demo and
 * registration calls. Requests are built as plain structs, encoded with JSONCodec and compared
 * with literal JSON, which shows when an unset field is left out and when it is written as null.
 * Answers go the other way: literal JSON is decoded, and a missing required field or a wrong type
 * must throw DecodingError. The last test keeps the write paths out of the set of paths that may
 * be repeated.
 */
#include "OrbrinCore/API/MobileEndpoint.h"
#include "OrbrinCore/API/MobileV1/CrmWrites.h"
#include "OrbrinCore/API/MobileV1/DeviceEndpoints.h"
#include "OrbrinCore/API/MobileV1/TaskWrites.h"

#include "tests/OrbrinCore/API/MobileV1/AnswerFixture.h"

#include <gtest/gtest.h>

using namespace MobileV1;
using AnswerFixture::json;

// This is checked while compiling, so an endpoint that stops meeting the MobileEndpoint concept
// breaks the build before any test runs.
static_assert(MobileEndpoint<MoveDeal> && MobileEndpoint<DeleteDeal> && MobileEndpoint<RemindProposal>
              && MobileEndpoint<FileEmail> && MobileEndpoint<DeleteConversation> && MobileEndpoint<CreateTask>
              && MobileEndpoint<SetTaskStatus> && MobileEndpoint<AddTaskComment> && MobileEndpoint<RegisterDevice>
              && MobileEndpoint<RemoveDevice> && MobileEndpoint<BillingLink> && MobileEndpoint<StartDemo>
              && MobileEndpoint<Registration>);

namespace {

// One request and the JSON it must produce. The encoding is done while the array is being built,
// and expected goes through json() before the comparison, so spacing and key order in the literal
// do not matter.
struct EncodingCase {
    const char* name;
    QJsonValue encoded;
    const char* expected;
};

// Sets only the workspace and the title. The remaining fields stay unset and must be missing from
// the JSON, which gives the other task case a known base to change.
CreateTask::Request task()
{
    CreateTask::Request request;
    request.workspaceId = QStringLiteral("w-31");
    request.title = QStringLiteral("Připravit wireframy");
    return request;
}

// Leaves internal untouched, yet the encoded comment contains "internal":false. In a task the same
// key appears only once it has been set, so the two requests treat the field differently.
AddTaskComment::Request comment()
{
    AddTaskComment::Request request;
    request.taskId = QStringLiteral("t-88");
    request.orgId = QStringLiteral("org-1");
    request.workspaceId = QStringLiteral("w-31");
    request.body = QStringLiteral("Hotovo?");
    return request;
}

// Takes the request by value, so the change edits a private copy. The callable must accept its
// argument by reference, as the auto& lambdas do; with a by-value parameter its edits would be
// lost before encoding.
template <class R, class Change>
QJsonValue encoded(R request, Change change)
{
    change(request);
    return JSONCodec::toJSON(request);
}

} // namespace

TEST(WriteEndpoints, RequestsWriteOnlyWhatIsSet)
{
    // An unset optional is normally left out, but a deal move writes before and after as null.
    // Values that merely look empty still count as set: an empty assignee list, internal false and
    // priority 0 all reach the JSON. The requests are filled by position, so reordering the
    // members of a request struct can silently change what a case means; in the billing case for a
    // period, the third slot stays empty and the two dates fill from and to.
    const EncodingCase cases[] = {
        {"move without neighbours writes both as null",
         JSONCodec::toJSON(MoveDeal::Request {QStringLiteral("d-1"), MoveDeal::Stage::won, std::nullopt, std::nullopt}),
         R"({"dealId":"d-1","stage":"won","before":null,"after":null})"},
        {"move after the last deal of the stage",
         JSONCodec::toJSON(MoveDeal::Request {QStringLiteral("d-1"), MoveDeal::Stage::negotiation, QStringLiteral("a5"), std::nullopt}),
         R"({"dealId":"d-1","stage":"negotiation","before":"a5","after":null})"},
        {"deal deletion", JSONCodec::toJSON(DeleteDeal::Request {QStringLiteral("d-1")}), R"({"dealId":"d-1"})"},
        {"reminder without a locale", JSONCodec::toJSON(RemindProposal::Request {QStringLiteral("pp-1"), std::nullopt}),
         R"({"proposalId":"pp-1"})"},
        {"reminder in English", JSONCodec::toJSON(RemindProposal::Request {QStringLiteral("pp-1"), RemindProposal::Locale::en}),
         R"({"proposalId":"pp-1","locale":"en"})"},
        {"filing to a company",
         JSONCodec::toJSON(FileEmail::Request {QStringLiteral("m-1"), QStringLiteral("c-101"), std::nullopt, std::nullopt}),
         R"({"emailId":"m-1","companyId":"c-101"})"},
        {"filing to a new company with a contact",
         JSONCodec::toJSON(FileEmail::Request {QStringLiteral("m-1"), std::nullopt, QStringLiteral("Kavárna U Mostu"),
                                               FileEmail::Contact {QStringLiteral("Ana Horák"), QStringLiteral("ana@umostu.cz")}}),
         R"({"emailId":"m-1","newCompany":"Kavárna U Mostu","contact":{"name":"Ana Horák","email":"ana@umostu.cz"}})"},
        {"conversation deletion", JSONCodec::toJSON(DeleteConversation::Request {QStringLiteral("ch-4")}), R"({"channelId":"ch-4"})"},
        {"task with workspace and title only", JSONCodec::toJSON(task()),
         R"({"workspaceId":"w-31","title":"Připravit wireframy"})"},
        {"task with no assignees and internal false",
         encoded(task(), [](auto& r) { r.assigneeIds = QList<QString>(); r.internal = false; r.priority = 0; r.dueOn = QStringLiteral("2025-03-21"); }),
         R"({"workspaceId":"w-31","title":"Připravit wireframy","assigneeIds":[],"internal":false,"priority":0,"dueOn":"2025-03-21"})"},
        {"status move", JSONCodec::toJSON(SetTaskStatus::Request {QStringLiteral("t-88"), QStringLiteral("w-31"), QStringLiteral("s-done")}),
         R"({"taskId":"t-88","workspaceId":"w-31","statusId":"s-done"})"},
        {"comment writes internal even when false", JSONCodec::toJSON(comment()),
         R"({"taskId":"t-88","orgId":"org-1","workspaceId":"w-31","body":"Hotovo?","internal":false})"},
        {"comment awaiting the client",
         encoded(comment(), [](auto& r) { r.awaitReplyFrom = AddTaskComment::AwaitReplyFrom::client; r.approval = true; }),
         R"({"taskId":"t-88","orgId":"org-1","workspaceId":"w-31","body":"Hotovo?","internal":false,"awaitReplyFrom":"client","approval":true})"},
        {"sandbox registration",
         JSONCodec::toJSON(RegisterDevice::Request {QStringLiteral("0aff12cd"), RegisterDevice::Platform::macos, RegisterDevice::Environment::sandbox}),
         R"({"token":"0aff12cd","platform":"macos","environment":"sandbox"})"},
        {"registration without environment",
         JSONCodec::toJSON(RegisterDevice::Request {QStringLiteral("0aff12cd"), RegisterDevice::Platform::macos, std::nullopt}),
         R"({"token":"0aff12cd","platform":"macos"})"},
        {"removal without platform", JSONCodec::toJSON(RemoveDevice::Request {QStringLiteral("0aff12cd"), std::nullopt}),
         R"({"token":"0aff12cd"})"},
        {"billing for an organisation alone",
         JSONCodec::toJSON(BillingLink::Request {QStringLiteral("org-1"), std::nullopt, std::nullopt, std::nullopt, std::nullopt}),
         R"({"orgId":"org-1"})"},
        {"billing for a period",
         JSONCodec::toJSON(BillingLink::Request {QStringLiteral("org-1"), QStringLiteral("c-101"), std::nullopt,
                                                 QStringLiteral("2025-03-03"), QStringLiteral("2025-03-31")}),
         R"({"orgId":"org-1","companyId":"c-101","from":"2025-03-03","to":"2025-03-31"})"},
        {"demo in Czech", JSONCodec::toJSON(StartDemo::Request {StartDemo::Locale::cs}), R"({"locale":"cs"})"},
        {"registration probe", JSONCodec::toJSON(Registration::Request {}), R"({})"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.encoded, json(c.expected)) << c.name;
    // This compares the bytes themselves, so the encoder must write an empty request as exactly
    // two characters, with no spaces or line break.
    EXPECT_EQ(JSONCodec::encode(Registration::Request {}), QByteArray("{}"));
}

TEST(WriteEndpoints, AnswersDecodeStrictly)
{
    EXPECT_EQ(JSONCodec::decode<MoveDeal::Response>(R"({"ok":true,"position":"a6"})").position, QStringLiteral("a6"));
    // A move has to report the new position; ok alone is not enough to decode the answer.
    EXPECT_THROW(JSONCodec::decode<MoveDeal::Response>(R"({"ok":true})"), JSONCodec::DecodingError);
    // A false ok is an ordinary value and does not throw, so callers have to look at the flag
    // themselves.
    EXPECT_FALSE(JSONCodec::decode<DeleteDeal::Response>(R"({"ok":false})").ok);
    // An array is refused even when its only element would be a valid answer.
    EXPECT_THROW(JSONCodec::decode<DeleteConversation::Response>(R"([{"ok":true}])"), JSONCodec::DecodingError);

    // Serves as the expected value for both a missing link and a link that is null, since the two
    // must decode to the same record.
    const RemindProposal::Response unlinked {true, false, std::nullopt};
    EXPECT_EQ(JSONCodec::decode<RemindProposal::Response>(R"({"ok":true,"emailed":false})"), unlinked);
    EXPECT_EQ(JSONCodec::decode<RemindProposal::Response>(R"({"ok":true,"emailed":false,"link":null})"), unlinked);
    EXPECT_EQ(JSONCodec::decode<RemindProposal::Response>(R"({"ok":true,"emailed":true,"link":"https://x.cz/p/1"})").link,
              QStringLiteral("https://x.cz/p/1"));
    EXPECT_EQ(JSONCodec::decode<FileEmail::Response>(R"({"ok":true,"companyId":"c-9"})").companyId, QStringLiteral("c-9"));

    // The extra parentheses around the braced value are needed because the macro would otherwise
    // take the comma inside the braces as a separator between arguments.
    EXPECT_EQ(JSONCodec::decode<CreateTask::Response>(R"({"ok":true,"seq":42})"), (CreateTask::Response {true, 42}));
    EXPECT_THROW(JSONCodec::decode<CreateTask::Response>(R"({"ok":true})"), JSONCodec::DecodingError);
    // A fraction is an error and is not cut down to 4.
    EXPECT_THROW(JSONCodec::decode<CreateTask::Response>(R"({"ok":true,"seq":4.2})"), JSONCodec::DecodingError);
    EXPECT_THROW(JSONCodec::decode<SetTaskStatus::Response>(R"({})"), JSONCodec::DecodingError);
    // The answer carries commentId beside ok, and decoding must not fail because of it.
    EXPECT_TRUE(JSONCodec::decode<AddTaskComment::Response>(R"({"ok":true,"commentId":"x"})").ok);

    EXPECT_EQ(JSONCodec::decode<RegisterDevice::Response>(R"({"ok":true,"registered":true})"), (RegisterDevice::Response {true, true}));
    // Text is not converted to a boolean, so "yes" throws.
    EXPECT_THROW(JSONCodec::decode<RegisterDevice::Response>(R"({"ok":true,"registered":"yes"})"), JSONCodec::DecodingError);
    // Callers cannot tell a null url from a missing one, because both come out as an empty
    // optional.
    EXPECT_EQ(JSONCodec::decode<BillingLink::Response>(R"({"ok":true,"url":null})").url, std::nullopt);
    EXPECT_EQ(JSONCodec::decode<BillingLink::Response>(R"({"ok":false})").url, std::nullopt);
    const auto demo = JSONCodec::decode<StartDemo::Response>(R"({"ok":true,"email":"demo-7@orbrin.app","tokenHash":"9f8e"})");
    EXPECT_EQ(demo.email, QStringLiteral("demo-7@orbrin.app"));
    // The expiry may be missing, whereas the answer below without tokenHash must throw.
    EXPECT_EQ(demo.expiresAt, std::nullopt);
    EXPECT_THROW(JSONCodec::decode<StartDemo::Response>(R"({"ok":true,"email":"demo-7@orbrin.app"})"), JSONCodec::DecodingError);
    EXPECT_FALSE(JSONCodec::decode<Registration::Response>(R"({"ok":true,"open":false})").open);
    EXPECT_THROW(JSONCodec::decode<Registration::Response>(R"({"ok":true})"), JSONCodec::DecodingError);
}

// Repeating a write could apply it twice, so isReadPath has to say no to each path in the list.
// The list is kept by hand: a new write endpoint is covered only once its path is added here.
TEST(WriteEndpoints, OnlyReadsMayBeRepeatedByPath)
{
    // Writes are never in the retryable path set; the page reads are.
    for (const char* write : {MoveDeal::path, DeleteDeal::path, RemindProposal::path, FileEmail::path, DeleteConversation::path,
                              CreateTask::path, SetTaskStatus::path, AddTaskComment::path, RegisterDevice::path,
                              RemoveDevice::path, StartDemo::path})
        EXPECT_FALSE(isReadPath(QString::fromLatin1(write))) << write;
}
