#pragma once

#include "OrbrinCore/Base/CalendarDay.h"
#include "OrbrinCore/CRM/CompanyEdit.h"
#include "OrbrinCore/CRM/ContactDraft.h"
#include "OrbrinCore/CRM/CRMWrites.h"
#include "OrbrinCore/API/MobileV1/CrmDeals.h"
#include "OrbrinCore/CRM/Deal.h"
#include "OrbrinCore/CRM/DealEdit.h"
#include "OrbrinCore/CRM/TouchDraft.h"
#include "OrbrinCore/JSON/JSONValue.h"

#include <QCoroTask>
#include <QString>

#include <memory>

class Backend;

// The CRM data access: its writes post to the own API's paths under "crm/".
class CRMRepository {
public:
    explicit CRMRepository(std::shared_ptr<Backend> backend) : m_backend(std::move(backend)) { }

    // Each write checks its form first (OrbrinError::invalid, nothing sent).
    // A failure answer becomes OrbrinError::server with its code; any other
    // failure passes unchanged.
    QCoro::Task<> saveDealEdit(QString dealId, DealEdit edit);
    // Succeeds without a request when nothing changed.
    QCoro::Task<> saveCompanyEdit(QString companyId, CompanyEdit edit);
    QCoro::Task<> setCompanyArchived(QString companyId, bool archived);
    QCoro::Task<> updateContact(QString contactId, ContactDraft draft);
    QCoro::Task<> removeContact(QString contactId);
    QCoro::Task<> removeTouch(QString touchId);
    QCoro::Task<> createTouch(QString companyId, TouchDraft draft, CalendarDay today);

    // The deal record of a deal as the own API sends it (pipeline and deal page).
    static Deal deal(const MobileV1::CrmDeals::Deal& wire);

    // Posts the body to "crm/" + path and reads the answer as {"ok": Bool}
    // (its value is not looked at).
    QCoro::Task<> post(QString path, JSONValue::Object body);

private:
    QCoro::Task<> send(CRMWrite write);

    std::shared_ptr<Backend> m_backend;
};
