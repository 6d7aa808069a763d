/*
 * Builds two kinds of link: QUrls from optional free text that people typed, and QUrls to pages of
 * the web application. The typed-text functions answer with nothing when the text yields no usable
 * link; apart from phone, which filters characters itself, they first pass through trimmedText.
 * deal, company, person and app all go through webURL, which extends the path of the given app
 * URL, and the first three differ only in the path piece they hand over.
 */
#include "OrbrinCore/CRM/CRMLinks.h"

#include "OrbrinCore/Base/Text.h"

#include <QUrlQuery>

namespace {

std::optional<QString> trimmedText(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    QString t = Text::trimmed(*text);
    if (t.isEmpty())
        return std::nullopt;
    return t;
}

bool startsWithLower(const QString& text, QLatin1StringView prefix)
{
    return text.left(prefix.size()).toLower() == prefix;
}

} // namespace

namespace CRMLinks {

std::optional<QUrl> phone(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    QString kept;
    bool digit = false;
    for (QChar c : *text) {
        if (c == QLatin1Char('+')) {
            kept.append(c);
        } else if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            kept.append(c);
            digit = true;
        }
    }
    // A "+" alone is kept above but makes no number, so "+" gives none while "+1 (20) 3" gives
    // "tel:+1203".
    if (!digit)
        return std::nullopt;
    return QUrl(QStringLiteral("tel:") + kept);
}

std::optional<QUrl> email(const std::optional<QString>& text)
{
    const auto t = trimmedText(text);
    if (!t)
        return std::nullopt;
    // The listed characters stay as they are and other special ones are encoded. "?", "#" and "%"
    // are not in the list, so typed text cannot start a query or fragment or pass as a ready-made
    // escape.
    const QByteArray encoded = QUrl::toPercentEncoding(*t, QByteArrayLiteral("!$&'()*+,-./:=@_~"));
    const QUrl url = QUrl::fromEncoded(QByteArrayLiteral("mailto:") + encoded, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

std::optional<QUrl> map(const std::optional<QString>& address)
{
    const auto t = trimmedText(address);
    if (!t)
        return std::nullopt;
    QUrl url(QStringLiteral("https://maps.google.com/"));
    QUrlQuery query;
    // Encoded before it enters the query, because "&", "=" and "+" have a meaning there: "A&B" has
    // to arrive as "A%26B" to stay one value.
    query.addQueryItem(QStringLiteral("q"), QString::fromUtf8(QUrl::toPercentEncoding(*t)));
    url.setQuery(query.query(QUrl::FullyEncoded), QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

std::optional<QUrl> website(const std::optional<QString>& text)
{
    const auto t = trimmedText(text);
    if (!t)
        return std::nullopt;
    for (QChar c : *t)
        if (Text::isWhiteSpace(c.unicode()))
            return std::nullopt;
    const bool hasScheme = startsWithLower(*t, QLatin1StringView("http://")) || startsWithLower(*t, QLatin1StringView("https://"));
    const QUrl url(hasScheme ? *t : QStringLiteral("https://") + *t, QUrl::StrictMode);
    // A URL can be valid without naming a host, so the host is asked for separately.
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    return url;
}

std::optional<QString> bareWebsite(const std::optional<QString>& text)
{
    auto t = trimmedText(text);
    if (!t)
        return std::nullopt;
    QString rest = *t;
    if (startsWithLower(rest, QLatin1StringView("https://")))
        rest = rest.mid(8);
    if (startsWithLower(rest, QLatin1StringView("http://")))
        rest = rest.mid(7);
    if (startsWithLower(rest, QLatin1StringView("www.")))
        rest = rest.mid(4);
    const qsizetype slash = rest.indexOf(QLatin1Char('/'));
    if (slash >= 0)
        rest.truncate(slash);
    if (rest.isEmpty())
        return std::nullopt;
    return rest;
}

QUrl webURL(const QString& idOrPath, const QString& orgSlug, const QUrl& appURL, const QString& piece)
{
    QUrl url = appURL;
    QString path = url.path();
    // The slug needs a slash before it whether or not the app URL's path ends in one: path
    // "/base", slug "acme", piece "/deals/" and id "7" give "/base/acme/deals/7".
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    // Decoded mode: a character a path cannot hold ("?", "#", "%") is percent-encoded.
    url.setPath(path + orgSlug + piece + idOrPath, QUrl::DecodedMode);
    return url;
}

QUrl deal(const QString& dealId, const QString& orgSlug, const QUrl& appURL)
{
    return webURL(dealId, orgSlug, appURL, QStringLiteral("/deals/"));
}

QUrl company(const QString& companyId, const QString& orgSlug, const QUrl& appURL)
{
    return webURL(companyId, orgSlug, appURL, QStringLiteral("/companies/"));
}

QUrl person(const QString& contactId, const QString& orgSlug, const QUrl& appURL)
{
    return webURL(contactId, orgSlug, appURL, QStringLiteral("/people/"));
}

QUrl app(const QString& path, const QString& orgSlug, const QUrl& appURL)
{
    // The query is split off at the first "?" because webURL would encode that character as part
    // of the path. "deals?view=forecast" gives the page "deals" and the query "view=forecast",
    // which replaces a query of the app URL.
    const qsizetype mark = path.indexOf(QLatin1Char('?'));
    if (mark < 0)
        return webURL(path, orgSlug, appURL, QStringLiteral("/"));
    QUrl url = webURL(path.left(mark), orgSlug, appURL, QStringLiteral("/"));
    url.setQuery(path.mid(mark + 1));
    return url;
}

} // namespace CRMLinks
