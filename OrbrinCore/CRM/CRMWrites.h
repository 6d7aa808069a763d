#pragma once

#include "OrbrinCore/Base/CalendarDay.h"
#include "OrbrinCore/JSON/JSONValue.h"

#include <QString>

#include <optional>

struct CompanyEdit;
struct ContactDraft;
struct DealEdit;
struct TouchDraft;

// The request of one CRM write: the endpoint path below "crm/" and the body.
struct CRMWrite {
    QString path;
    JSONValue::Object body;

    bool operator==(const CRMWrite&) const = default;
};

// The CRM writes as requests. A write whose form fails its check throws
// OrbrinError::invalid and makes no request.
namespace CRMWrites {

CRMWrite saveDealEdit(const QString& dealId, const DealEdit& edit);
// None when nothing changed.
std::optional<CRMWrite> saveCompanyEdit(const QString& companyId, const CompanyEdit& edit);
CRMWrite setCompanyArchived(const QString& companyId, bool archived);
CRMWrite updateContact(const QString& contactId, const ContactDraft& draft);
CRMWrite removeContact(const QString& contactId);
CRMWrite removeTouch(const QString& touchId);
// "happenedOn" is null for a touch of today.
CRMWrite createTouch(const QString& companyId, const TouchDraft& draft, const CalendarDay& today);

// "ares_checked_at" as aresCheckedAt: pieces after the first capitalised.
QString camelCaseKey(const QString& key);

} // namespace CRMWrites
