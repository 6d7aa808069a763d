/*
 * Matches a person against a search text and joins role and company into one line, passing over
 * optional fields that are absent.
 */
#include "OrbrinCore/CRM/CRMContact.h"

#include "OrbrinCore/Base/Text.h"

#include <QStringList>

bool CRMContact::matches(const QString& search) const
{
    const QString q = Text::trimmed(search);
    if (q.isEmpty() || Text::containsFolded(name, q))
        return true;
    // Pointers spare copying the optionals: *field is the optional, **field its text.
    for (const auto* field : {&role, &email, &phone, &companyName})
        if (*field && Text::containsFolded(**field, q))
            return true;
    return false;
}

std::optional<QString> CRMContact::subtitle() const
{
    QStringList parts;
    for (const auto* field : {&role, &companyName})
        if (*field && !(*field)->isEmpty())
            parts.push_back(**field);
    // Tells "nothing to show" apart from an empty text.
    if (parts.isEmpty())
        return std::nullopt;
    return parts.join(QStringLiteral(" \u00b7 "));
}

size_t qHash(const CRMContact& c, size_t seed)
{
    return Hashing::values(seed, c.id, c.name, c.role, c.email, c.phone, c.companyId, c.companyName, c.companyStatus,
                           c.hasAccount, c.createdAt);
}
