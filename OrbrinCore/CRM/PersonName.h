#pragma once

#include <QString>

// Given and family names of a typed full name.
namespace PersonName {

struct Split {
    QString given;
    QString family;
    bool operator==(const Split&) const = default;
};

// The last word is the family name, the words before it the given name.
Split split(const QString& fullName);
// The first characters of the first and the last word, in upper case.
QString initials(const QString& fullName);

} // namespace PersonName
