#pragma once

#include "OrbrinCore/Localisation/L10nTable.h"

#include <QList>
#include <QString>

namespace L10n {

// One localisation key with sample arguments of its kinds: numbers as 2, texts as "X".
struct CatalogueEntry {
    QString key;
    L10nTable::Arguments arguments;
};

// Every localisation key in byte order, built once on first use.
const QList<CatalogueEntry>& catalogue();

} // namespace L10n
