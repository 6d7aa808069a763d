/*
 * Cuts a full name into words and builds the given and family names or the initials from them.
 */
#include "OrbrinCore/CRM/PersonName.h"

#include "OrbrinCore/Base/Text.h"

#include <QStringList>

namespace PersonName {

Split split(const QString& fullName)
{
    QStringList words = Text::words(fullName);
    if (words.isEmpty())
        return {};
    if (words.size() == 1)
        return {words.first(), QString()};
    // Taking the last word out leaves the given names for the join: "One Two Three" gives "One
    // Two" and "Three".
    const QString family = words.takeLast();
    return {words.join(QLatin1Char(' ')), family};
}

QString initials(const QString& fullName)
{
    const QStringList words = Text::words(fullName);
    if (words.isEmpty())
        return {};
    QString out = Text::firstCharacters(words.first(), 1);
    // A single word gives one initial, not the same one twice.
    if (words.size() >= 2)
        out += Text::firstCharacters(words.last(), 1);
    return out.toUpper();
}

} // namespace PersonName
