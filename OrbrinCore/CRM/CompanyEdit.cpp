/*
 * Copies a company's detail into editable texts, checks them and reduces them to the entries that
 * differ. from() keeps the whole detail as original, and changes() compares each text with that
 * copy. changes() does no validation itself: a registration number or VAT id that cannot be
 * normalised would go out as null, so isValid() has to pass first.
 */
#include "OrbrinCore/CRM/CompanyEdit.h"

#include "OrbrinCore/Base/Text.h"
#include "OrbrinCore/CRM/CompanyNumbers.h"

namespace {

QJsonValue textOrNull(const QString& text)
{
    const QString t = Text::trimmed(text);
    return t.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(t);
}

QJsonValue stringOrNull(const std::optional<QString>& text)
{
    return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
}

} // namespace

CompanyEdit CompanyEdit::from(const CRMCompanyDetail& company)
{
    return {company.name,
            company.status,
            company.website.value_or(QString()),
            company.ico.value_or(QString()),
            company.dic.value_or(QString()),
            company.address.value_or(QString()),
            company.notes.value_or(QString()),
            company};
}

bool CompanyEdit::isValid() const
{
    // Notes are measured untrimmed, unlike the other texts, so white space around them counts
    // toward their 5000 characters.
    const qsizetype nameLength = Text::characterCount(trimmedName());
    return nameLength >= 1 && nameLength <= 200 && Text::characterCount(Text::trimmed(website)) <= 300
        && Text::characterCount(Text::trimmed(address)) <= 500 && Text::characterCount(notes) <= 5000
        && Text::characterCount(Text::trimmed(ico)) <= 20 && Text::characterCount(Text::trimmed(dic)) <= 24
        && !icoIsInvalid() && !dicIsInvalid();
}

bool CompanyEdit::icoIsInvalid() const
{
    // A blank number passes, as the field is optional; only a filled one needs a right check
    // digit.
    return !Text::trimmed(ico).isEmpty() && !CompanyNumbers::isValid(ico);
}

bool CompanyEdit::dicIsInvalid() const
{
    return !Text::trimmed(dic).isEmpty() && !CompanyNumbers::normaliseVAT(dic);
}

QJsonObject CompanyEdit::changes() const
{
    QJsonObject out;
    if (nameChanged())
        out.insert(QStringLiteral("name"), trimmedName());
    if (status != original.status)
        out.insert(QStringLiteral("status"), EnumText::raw(status));
    if (Text::trimmed(website) != original.website.value_or(QString()))
        out.insert(QStringLiteral("website"), textOrNull(website));
    // Both sides are trimmed here, so stored notes with white space around them do not count as
    // changed.
    if (Text::trimmed(notes) != Text::trimmed(original.notes.value_or(QString())))
        out.insert(QStringLiteral("notes"), textOrNull(notes));
    if (Text::trimmed(ico) != original.ico.value_or(QString())) {
        out.insert(QStringLiteral("ico"), stringOrNull(CompanyNumbers::normalise(ico)));
        // The check time belongs to the former number, so it is cleared together with it.
        out.insert(QStringLiteral("ares_checked_at"), QJsonValue(QJsonValue::Null));
    }
    if (Text::trimmed(dic) != original.dic.value_or(QString()))
        out.insert(QStringLiteral("dic"), stringOrNull(CompanyNumbers::normaliseVAT(dic)));
    if (Text::trimmed(address) != original.address.value_or(QString())) {
        out.insert(QStringLiteral("address"), textOrNull(address));
        // The stored parts describe the former address and would contradict the new text if they
        // stayed.
        out.insert(QStringLiteral("address_parts"), QJsonValue(QJsonValue::Null));
    }
    return out;
}

QString CompanyEdit::trimmedName() const
{
    return Text::trimmed(name);
}

bool CompanyEdit::nameChanged() const
{
    return trimmedName() != original.name;
}
