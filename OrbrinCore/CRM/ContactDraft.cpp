/*
 * Turns a person into form texts and the form into a write body. Absent and blank mean the same:
 * from() gives an empty text for an absent field, and textOrNull() gives null for a blank one.
 * fields() does not check the form, so isValid() has to be asked separately.
 */
#include "OrbrinCore/CRM/ContactDraft.h"

#include "OrbrinCore/Base/Text.h"
#include "OrbrinCore/CRM/CRMContact.h"
#include "OrbrinCore/CRM/CRMText.h"

namespace {

bool lengthAtMost(const std::optional<QString>& text, qsizetype limit)
{
    return !text || Text::characterCount(*text) <= limit;
}

JSONValue textOrNull(const QString& text)
{
    const auto t = CRMText::trimmedOrNil(text);
    return t ? JSONValue(*t) : JSONValue::null();
}

} // namespace

ContactDraft ContactDraft::from(const CRMContact& contact)
{
    return {contact.name, contact.role.value_or(QString()), contact.email.value_or(QString()),
            contact.phone.value_or(QString())};
}

bool ContactDraft::isValid() const
{
    const qsizetype nameLength = Text::characterCount(trimmedName());
    if (nameLength < 1 || nameLength > 200)
        return false;
    // A blank text becomes none, which lengthAtMost() lets through.
    if (!lengthAtMost(CRMText::trimmedOrNil(role), 120) || !lengthAtMost(CRMText::trimmedOrNil(phone), 60))
        return false;
    const auto mail = CRMText::trimmedOrNil(email);
    return !mail || (Text::characterCount(*mail) <= 320 && CRMText::looksLikeEmail(*mail));
}

QString ContactDraft::trimmedName() const
{
    return Text::trimmed(name);
}

JSONValue::Object ContactDraft::fields() const
{
    // All four keys are present in the body, with null for a blank field, so an emptied field is
    // sent rather than left out.
    return {
        {QStringLiteral("name"), trimmedName()},
        {QStringLiteral("role"), textOrNull(role)},
        {QStringLiteral("email"), textOrNull(email)},
        {QStringLiteral("phone"), textOrNull(phone)},
    };
}
