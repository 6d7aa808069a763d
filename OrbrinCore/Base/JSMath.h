#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// Number rules shared with the web application, whose logic runs in
// JavaScript: the same data rounds, reads and truncates alike in both clients.
namespace JSMath {

// Halves go up, towards plus infinity; a value that is not finite is returned.
double round(double x);
// The whole trimmed text as one number (C library form, C locale); a blank
// text is 0; anything left over gives none.
std::optional<double> number(const QString& text);
// Truncated towards zero when finite and below 1e15 in magnitude.
std::optional<qint64> integer(double x);

} // namespace JSMath
