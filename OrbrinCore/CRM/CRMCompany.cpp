/*
 * Filters company rows by a search text and hashes them. matches() tries the text members first
 * and only then takes the input as part of a registration number.
 */
#include "OrbrinCore/CRM/CRMCompany.h"

#include "OrbrinCore/Base/Text.h"

bool CRMCompany::matches(const QString& search) const
{
    const QString q = Text::trimmed(search);
    if (q.isEmpty())
        return true;
    if (Text::containsFolded(name, q) || (primaryContact && Text::containsFolded(*primaryContact, q))
        || (website && Text::containsFolded(*website, q)))
        return true;
    const QString compact = Text::withoutWhiteSpace(q);
    // Counted without blanks: "123 45" becomes 12345, five digits, and may stand anywhere in the
    // number.
    if (compact.size() < 3 || compact.size() > 8)
        return false;
    for (QChar c : compact)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return ico && ico->contains(compact);
}

size_t qHash(const CRMCompany& c, size_t seed)
{
    // Lists the same members that the defaulted equality compares; keep it complete when adding
    // one.
    return Hashing::values(seed, c.id, c.name, c.status, c.ownerId, c.ownerName, c.openDeals, c.openValue, c.contacts,
                           c.primaryContact, c.lastContactAt, c.nextStepOn, c.website, c.ico, c.createdAt);
}
