#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// Company registration numbers (eight digits with a check digit) and VAT ids.
namespace CompanyNumbers {

// White space removed and padded with zeros to eight digits; none unless 1 to
// 8 ASCII digits remain.
std::optional<QString> normalise(const QString& text);
// A registration number whose check digit is right ("00000000" is not).
bool isValid(const QString& text);
// Separators removed, upper case, "CZ" put before 8 to 10 bare digits; none
// unless two ASCII letters follow with 2 to 18 digits and capitals holding at
// least two digits.
std::optional<QString> normaliseVAT(const QString& text);
// Every character an ASCII digit (true for an empty text).
bool allASCIIDigits(QStringView text);

} // namespace CompanyNumbers
