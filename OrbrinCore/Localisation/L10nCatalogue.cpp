/*
 * Expands the localisation key table into entries with sample arguments, built by the first
 * catalogue() call and shared by reference afterwards.
 */
#include "OrbrinCore/Localisation/L10nCatalogue.h"

#include "OrbrinCore/Localisation/L10nDetail.h"

namespace L10n {

namespace {

QList<CatalogueEntry> buildCatalogue()
{
    QList<CatalogueEntry> entries;
    entries.reserve(L10nDetail::keyCount);
    for (int i = 0; i < L10nDetail::keyCount; ++i) {
        const L10nDetail::KeyEntry& row = L10nDetail::keyTable[i];
        L10nTable::Arguments arguments;
        // Walks a null-terminated string with one letter per argument, so two letters 'n' give the
        // arguments 2 and 2, and an empty string gives none.
        for (const char* kind = row.kinds; *kind; ++kind) {
            arguments.append(*kind == 'n' ? L10nTable::Argument::number(2)
                                          : L10nTable::Argument::text(QStringLiteral("X")));
        }
        entries.append(CatalogueEntry{QString::fromLatin1(row.key), arguments});
    }
    return entries;
}

} // namespace

const QList<CatalogueEntry>& catalogue()
{
    static const QList<CatalogueEntry> entries = buildCatalogue();
    return entries;
}

} // namespace L10n
