#include "OrbrinCore/CRM/CRMRepository.h"

#include "OrbrinCore/API/Backend.h"
#include "OrbrinCore/API/OrbrinError.h"
#include "OrbrinCore/JSON/JSONCodec.h"

namespace {

struct OkAnswer {
    bool ok = false;
    template <class F>
    static void fields(F& f) { f("ok", &OkAnswer::ok); }
};

} // namespace

QCoro::Task<> CRMRepository::post(QString path, JSONValue::Object body)
{
    QByteArray answer;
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
    co_await send(CRMWrites::saveDealEdit(dealId, edit));
}

QCoro::Task<> CRMRepository::saveCompanyEdit(QString companyId, CompanyEdit edit)
{
    auto write = CRMWrites::saveCompanyEdit(companyId, edit);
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

QCoro::Task<> CRMRepository::createTouch(QString companyId, TouchDraft draft, CalendarDay today)
{
    co_await send(CRMWrites::createTouch(companyId, draft, today));
}
