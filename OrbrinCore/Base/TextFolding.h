#pragma once

#include <QString>

// Text as people match and order names.
namespace TextFolding {

// Case- and diacritic-insensitive form: canonical decomposition, combining
// marks dropped, case folded. "Čeněk" and "ceNek" fold alike.
QString fold(const QString& text);

// Names in the user's locale order: case-insensitive, numbers inside names
// compared by value ("Room 2" before "Room 10"). Negative, zero or positive.
int compareNames(const QString& a, const QString& b);

} // namespace TextFolding
