/*
 * Checks and cleans text typed while signing in, and turns a notice into rich text with a mail
 * link. The functions keep no state: each works only on its argument and on constants. The
 * password check reports each condition separately, so a caller can show which one is unmet.
 */
#include "OrbrinCore/Rules/SignInRules.h"

#include "OrbrinCore/Base/Text.h"

// The maker's contact address; a build may set its own.
#ifndef ORBRIN_CONTACT_EMAIL
#define ORBRIN_CONTACT_EMAIL "hello@orbrin.cz"
#endif

namespace PasswordRules {

Check check(QStringView password)
{
    Check result;
    const qsizetype units = password.size();
    // The bounds 9 and 73 are minLength - 1 and maxLength + 1; they must change together with
    // those constants and the rules text in the header.
    result.longEnough = units > 9;
    result.notTooLong = units < 73;
    // Other characters are accepted but meet neither condition: "é" adds to the length without
    // counting as a letter.
    for (const QChar c : password) {
        const char16_t u = c.unicode();
        if ((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z'))
            result.hasLetter = true;
        else if (u >= u'0' && u <= u'9')
            result.hasDigit = true;
    }
    return result;
}

} // namespace PasswordRules

namespace EmailRules {

bool isValid(QStringView text)
{
    const QString trimmed = Text::trimmed(text);
    const qsizetype at = trimmed.indexOf(QLatin1Char('@'));
    // Covers both a missing "@" (-1) and one in first place (0).
    if (at <= 0)
        return false;
    const QStringView domain = QStringView(trimmed).mid(at + 1);
    if (!domain.contains(QLatin1Char('.')) || domain.startsWith(QLatin1Char('.')) || domain.endsWith(QLatin1Char('.')))
        return false;
    return !trimmed.contains(QLatin1Char(' '));
}

} // namespace EmailRules

namespace OneTimeCode {

QString clean(QStringView text)
{
    QString result;
    int kept = 0;
    // Goes by code points, so a digit that takes two UTF-16 units is kept whole and counted once.
    // "12-34 567" gives "123456".
    for (const char32_t c : text.toUcs4()) {
        if (kept == 6)
            break;
        const auto category = QChar::category(c);
        if (category == QChar::Number_DecimalDigit || category == QChar::Number_Letter
            || category == QChar::Number_Other) {
            result.append(QString::fromUcs4(&c, 1));
            ++kept;
        }
    }
    return result;
}

bool isComplete(QStringView text)
{
    // clean() stops at six, so longer input such as "1234567" is complete as well.
    return clean(text).toUcs4().size() == 6;
}

} // namespace OneTimeCode

namespace RegistrationNotice {

QString contactAddress()
{
    return QStringLiteral(ORBRIN_CONTACT_EMAIL);
}

QUrl contactURL()
{
    return QUrl(QStringLiteral("mailto:") + contactAddress());
}

QString html(const QString& message)
{
    const QString address = contactAddress();
    // Searched in the raw message, since escaping first could shift the offsets used to cut it
    // into three separately escaped pieces.
    const qsizetype at = message.indexOf(address, 0, Qt::CaseSensitive);
    if (at < 0)
        return message.toHtmlEscaped();
    return message.left(at).toHtmlEscaped() + QStringLiteral("<a href=\"") + contactURL().toString().toHtmlEscaped()
        + QStringLiteral("\">") + address.toHtmlEscaped() + QStringLiteral("</a>")
        + message.mid(at + address.size()).toHtmlEscaped();
}

} // namespace RegistrationNotice
