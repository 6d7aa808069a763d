/*
 * Checks and tidies typed text by its form alone, without looking anything up.
 */
#include "OrbrinCore/CRM/CRMText.h"

#include "OrbrinCore/Base/Text.h"

#include <QStringList>

namespace CRMText {

std::optional<QString> trimmedOrNil(const QString& text)
{
    QString t = Text::trimmed(text);
    if (t.isEmpty())
        return std::nullopt;
    return t;
}

bool looksLikeEmail(const QString& text)
{
    const QStringList pieces = text.split(QLatin1Char('@'));
    if (pieces.size() != 2 || pieces[0].isEmpty())
        return false;
    for (QChar c : text)
        if (Text::isWhiteSpace(c.unicode()))
            return false;
    const QString& domain = pieces[1];
    const qsizetype dot = domain.lastIndexOf(QLatin1Char('.'));
    return dot > 0 && dot < domain.size() - 1;
}

} // namespace CRMText
