/*
 * Converts deals from their wire form into the app's own record and sends CRM changes to the
 * backend. Each write method lets CRMWrites check the form and build a path and body, then passes
 * them through send to post, the one place that makes the request. Since the check comes before
 * the request, a form that is refused costs no network traffic.
 */
#include "OrbrinCore/CRM/CRMRepository.h"

#include "OrbrinCore/API/Backend.h"
#include "OrbrinCore/API/OrbrinError.h"
#include "OrbrinCore/Base/Timestamp.h"

#include <utility>
#include "OrbrinCore/JSON/JSONCodec.h"

namespace {

struct OkAnswer {
    bool ok = false;
    template <class F>
    static void fields(F& f) { f("ok", &OkAnswer::ok); }
};

} // namespace

namespace {

// A value outside the range of int becomes none instead of wrapping round: 2147483648 does not fit
// a 32-bit int and is dropped.
std::optional<int> smallInteger(const std::optional<qint64>& value)
{
    if (!value || !std::in_range<int>(*value))
        return std::nullopt;
    return static_cast<int>(*value);
}

std::optional<CalendarDay> dayOf(const std::optional<QString>& text)
{
    return CalendarDay::fromString(text);
}

} // namespace

Deal CRMRepository::deal(const MobileV1::CrmDeals::Deal& wire)
{
    Deal deal;
    deal.id = wire.id;
    deal.title = wire.title;
    deal.company = wire.company;
    deal.companyId = wire.companyId;
    if (wire.companyStatus)
        deal.companyStatus = EnumText::from<CompanyStatus>(*wire.companyStatus);
    deal.renewal = wire.renewal;
    // Billing and stage need a value, so one the app does not know falls back to oneOff or lead.
    deal.billing = EnumText::from<DealBilling>(EnumText::raw(wire.billing)).value_or(DealBilling::oneOff);
    deal.monthlyAmount = wire.monthlyAmount;
    deal.termMonths = smallInteger(wire.termMonths);
    deal.stage = EnumText::from<DealStage>(EnumText::raw(wire.stage)).value_or(DealStage::lead);
    deal.stageChangedAt = Timestamp::parse(wire.stageChangedAt);
    deal.value = wire.value;
    deal.currency = wire.currency;
    deal.probability = smallInteger(wire.probability);
    deal.expectedCloseOn = dayOf(wire.expectedCloseOn);
    deal.effortHours = wire.effortHours;
    deal.nextStep = wire.nextStep;
    deal.nextStepOn = dayOf(wire.nextStepOn);
    deal.lostReason = wire.lostReason;
    if (wire.lossCategory)
        deal.lossCategory = EnumText::raw(*wire.lossCategory);
    deal.position = wire.position;
    deal.closedAt = Timestamp::parse(wire.closedAt);
    // The same text gives both the moment of closing and its calendar day.
    deal.closedOn = dayOf(wire.closedAt);
    deal.createdAt = Timestamp::parse(wire.createdAt);
    deal.ownerId = wire.ownerId;
    deal.ownerName = wire.ownerName;
    deal.workspaceId = wire.workspaceId;
    deal.workspaceName = wire.workspaceName;
    if (wire.project) {
        DealProject project;
        project.id = wire.project->id;
        project.name = wire.project->name;
        // Runs at most once, to take the first non-empty piece of the link: "/acme/projects/7"
        // gives "acme". A link without such a piece leaves orgSlug at its default.
        for (const QString& piece : wire.project->href.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
            project.orgSlug = piece;
            break;
        }
        deal.project = project;
    }
    return deal;
}

// Parameters come by value because a coroutine may be suspended during the request, when a
// reference to a caller's temporary could already dangle.
QCoro::Task<> CRMRepository::post(QString path, JSONValue::Object body)
{
    QByteArray answer;
    // Only the request is inside the try, so a failure to decode the answer is not reported as a
    // server error.
    try {
        answer = co_await m_backend->api().requestWith(QStringLiteral("crm/") + path, JSONValue(std::move(body)), std::nullopt);
    } catch (const MobileAPI::Failure& failure) {
        throw OrbrinError::server(failure.code);
    }
    (void)sharedJSONDecoder().decode<OkAnswer>(answer);
}

QCoro::Task<> CRMRepository::send(CRMWrite write)
{
    co_await post(std::move(write.path), std::move(write.body));
}

QCoro::Task<> CRMRepository::saveDealEdit(QString dealId, DealEdit edit)
{
    // A form that CRMWrites refuses throws while the argument is built, before send is called.
    co_await send(CRMWrites::saveDealEdit(dealId, edit));
}

QCoro::Task<> CRMRepository::saveCompanyEdit(QString companyId, CompanyEdit edit)
{
    auto write = CRMWrites::saveCompanyEdit(companyId, edit);
    // No write means that the edit holds no changes, and the task then ends normally.
    if (write)
        co_await send(std::move(*write));
}

QCoro::Task<> CRMRepository::setCompanyArchived(QString companyId, bool archived)
{
    co_await send(CRMWrites::setCompanyArchived(companyId, archived));
}

QCoro::Task<> CRMRepository::updateContact(QString contactId, ContactDraft draft)
{
    co_await send(CRMWrites::updateContact(contactId, draft));
}

QCoro::Task<> CRMRepository::removeContact(QString contactId)
{
    co_await send(CRMWrites::removeContact(contactId));
}

QCoro::Task<> CRMRepository::removeTouch(QString touchId)
{
    co_await send(CRMWrites::removeTouch(touchId));
}

// The caller supplies today's date, against which CRMWrites::createTouch compares the date of the
// draft.
QCoro::Task<> CRMRepository::createTouch(QString companyId, TouchDraft draft, CalendarDay today)
{
    co_await send(CRMWrites::createTouch(companyId, draft, today));
}
