/*
 * Turns a key's index and its arguments into display text: the index picks the key's name from
 * keyTable, and L10nTable renders it in the language current at the call.
 */
#include "OrbrinCore/Localisation/L10nDetail.h"

#include "OrbrinCore/Localisation/L10nTable.h"

namespace L10nDetail {

QString text(int key)
{
    return L10nTable::text(QString::fromLatin1(keyTable[key].key), {}, L10nTable::currentLanguage());
}

QString text(int key, std::initializer_list<Arg> arguments)
{
    L10nTable::Arguments list;
    list.reserve(static_cast<qsizetype>(arguments.size()));
    for (const Arg& argument : arguments) {
        // A null text() marks a number.
        if (argument.text())
            list.append(L10nTable::Argument::text(*argument.text()));
        else
            list.append(L10nTable::Argument::number(argument.number()));
    }
    return L10nTable::text(QString::fromLatin1(keyTable[key].key), list, L10nTable::currentLanguage());
}

} // namespace L10nDetail
