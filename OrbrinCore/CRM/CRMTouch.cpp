/*
 * Derives a subject for logged e-mails from their body, as no subject is stored.
 */
#include "OrbrinCore/CRM/CRMTouch.h"

#include "OrbrinCore/Base/Text.h"

std::optional<QString> CRMTouch::subject() const
{
    if (kind != TouchKind::email)
        return std::nullopt;
    // Relies on Text::lines giving at least one line, even for an empty body.
    const QString line = Text::trimmedOfSpaces(Text::lines(body).first());
    if (line.isEmpty())
        return std::nullopt;
    return line;
}
