#pragma once

#include <QString>

#include <optional>

// Typed CRM texts.
namespace CRMText {

// The trimmed text, or none when nothing is left.
std::optional<QString> trimmedOrNil(const QString& text);
// One "@" after a non-empty local part, no white space, and a domain whose
// last "." is neither its first nor its last character.
bool looksLikeEmail(const QString& text);

} // namespace CRMText
