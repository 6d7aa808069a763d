/*
 * Translates CRM forms and ids into requests, each a path and a JSON body, without sending
 * anything. Functions that take a form check it first and throw OrbrinError::invalid if it does
 * not hold, so a returned write comes from a valid form. saveCompanyEdit alone may return no
 * write, and it alone has to convert keys and values, since its changes arrive as a QJsonObject.
 */
#include "OrbrinCore/CRM/CRMWrites.h"

#include "OrbrinCore/API/OrbrinError.h"
#include "OrbrinCore/CRM/CompanyEdit.h"
#include "OrbrinCore/CRM/ContactDraft.h"
#include "OrbrinCore/CRM/DealEdit.h"
#include "OrbrinCore/CRM/TouchDraft.h"

#include <QJsonObject>
#include <QStringList>

namespace {

// Covers the plain value types only; arrays, objects, null and undefined all become null.
JSONValue fromBackendValue(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::String: return value.toString();
    case QJsonValue::Bool: return value.toBool();
    case QJsonValue::Double: return value.toDouble();
    default: return JSONValue::null();
    }
}

} // namespace

namespace CRMWrites {

QString camelCaseKey(const QString& key)
{
    const QStringList pieces = key.split(QLatin1Char('_'), Qt::SkipEmptyParts);
    QString out;
    // The first piece is kept as it is, and later ones get a capital and a lower-case rest:
    // "legal_form" becomes "legalForm" and "company_ID" becomes "companyId".
    for (qsizetype i = 0; i < pieces.size(); ++i)
        out += i == 0 ? pieces[i] : pieces[i].left(1).toUpper() + pieces[i].mid(1).toLower();
    return out;
}

CRMWrite saveDealEdit(const QString& dealId, const DealEdit& edit)
{
    if (!edit.isValid())
        throw OrbrinError::invalid();
    JSONValue::Object body = edit.fields();
    body.insert(QStringLiteral("dealId"), dealId);
    return {QStringLiteral("deals/update"), body};
}

std::optional<CRMWrite> saveCompanyEdit(const QString& companyId, const CompanyEdit& edit)
{
    // Checked before the changes are looked at, so an invalid form throws even when nothing was
    // changed.
    if (!edit.isValid())
        throw OrbrinError::invalid();
    const QJsonObject changes = edit.changes();
    if (changes.isEmpty())
        return std::nullopt;
    // The only fields passed on, in the spelling camelCaseKey produces; a change under another key
    // is left out of the body.
    static const QStringList sent {QStringLiteral("name"), QStringLiteral("status"), QStringLiteral("website"),
                                   QStringLiteral("notes"), QStringLiteral("ico"), QStringLiteral("dic"),
                                   QStringLiteral("address")};
    JSONValue::Object body {{QStringLiteral("companyId"), companyId}};
    for (auto it = changes.begin(); it != changes.end(); ++it) {
        const QString key = camelCaseKey(it.key());
        if (sent.contains(key))
            body.insert(key, fromBackendValue(it.value()));
    }
    return CRMWrite {QStringLiteral("companies/update"), body};
}

// One path serves both directions, and the flag says whether to archive or to bring back.
CRMWrite setCompanyArchived(const QString& companyId, bool archived)
{
    return {QStringLiteral("companies/archive"),
            {{QStringLiteral("companyId"), companyId}, {QStringLiteral("archived"), archived}}};
}

CRMWrite updateContact(const QString& contactId, const ContactDraft& draft)
{
    if (!draft.isValid())
        throw OrbrinError::invalid();
    JSONValue::Object body = draft.fields();
    body.insert(QStringLiteral("contactId"), contactId);
    return {QStringLiteral("contacts/update"), body};
}

CRMWrite removeContact(const QString& contactId)
{
    return {QStringLiteral("contacts/remove"), {{QStringLiteral("contactId"), contactId}}};
}

CRMWrite removeTouch(const QString& touchId)
{
    return {QStringLiteral("touches/remove"), {{QStringLiteral("touchId"), touchId}}};
}

CRMWrite createTouch(const QString& companyId, const TouchDraft& draft, const CalendarDay& today)
{
    if (!draft.isValid())
        throw OrbrinError::invalid();
    // A missing contact is sent as an explicit null. The day is null as well when it equals today,
    // so a draft for today carries no date and one for yesterday carries its date as text.
    return {QStringLiteral("touches/create"),
            {
                {QStringLiteral("companyId"), companyId},
                {QStringLiteral("kind"), EnumText::raw(draft.kind)},
                {QStringLiteral("body"), draft.trimmedBody()},
                {QStringLiteral("contactId"), draft.contactId ? JSONValue(*draft.contactId) : JSONValue::null()},
                {QStringLiteral("happenedOn"),
                 draft.happenedOn == today ? JSONValue::null() : JSONValue(draft.happenedOn.string())},
            }};
}

} // namespace CRMWrites
