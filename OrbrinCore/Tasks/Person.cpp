/*
 * Builds a person's initials from the stored name.
 */
#include "OrbrinCore/Tasks/Person.h"

#include "OrbrinCore/Base/Text.h"

QString Person::initials() const
{
    const QStringList words = Text::words(name.value_or(QString()));
    QString out;
    // The smaller bound covers names of one word: "red" gives "R", "red green blue" gives "RG".
    for (qsizetype i = 0; i < std::min<qsizetype>(2, words.size()); ++i)
        out += Text::firstCharacters(words[i], 1).toUpper();
    return out.isEmpty() ? QStringLiteral("?") : out;
}
