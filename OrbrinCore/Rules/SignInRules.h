#pragma once

// Checks of what a person types on the sign-in, sign-up and security screens.

#include <QString>
#include <QStringView>
#include <QUrl>

namespace PasswordRules {

inline constexpr int minLength = 10;
inline constexpr int maxLength = 72;

struct Check {
    // More than 9 UTF-16 code units.
    bool longEnough = false;
    // An ASCII letter.
    bool hasLetter = false;
    // An ASCII digit.
    bool hasDigit = false;
    // Fewer than 73 UTF-16 code units.
    bool notTooLong = false;

    bool isValid() const { return longEnough && hasLetter && hasDigit && notTooLong; }
    bool operator==(const Check&) const = default;
};

Check check(QStringView password);

} // namespace PasswordRules

namespace SharedSpec {
inline constexpr int passwordMinLength = PasswordRules::minLength;
inline constexpr int passwordMaxLength = PasswordRules::maxLength;
// The policy in the rules syntax that password managers read.
inline constexpr const char* passwordRulesText =
    "minlength: 10; maxlength: 72; required: lower, upper; required: digit; allowed: ascii-printable;";
} // namespace SharedSpec

namespace EmailRules {
// A plausible address: trimmed, an "@" not first, a dotted domain after the
// first "@" that neither begins nor ends with ".", and no space.
bool isValid(QStringView text);
} // namespace EmailRules

namespace OneTimeCode {
// The numeric characters of the text, in order, at most six.
QString clean(QStringView text);
bool isComplete(QStringView text);
} // namespace OneTimeCode

namespace RegistrationNotice {
QString contactAddress();
QUrl contactURL();
// The message as rich text with the first occurrence of the contact address
// made a mail link; the rest is escaped.
QString html(const QString& message);
} // namespace RegistrationNotice
