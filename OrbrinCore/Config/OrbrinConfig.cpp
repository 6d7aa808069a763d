/*
 * Turns the bundle's settings into a checked configuration, and builds and recognises the sign-in
 * callback address. load() fetches each setting through value(), then checks the hosts with
 * normalizedURL() and the scheme with isUsableScheme(). authCallbackURL() and isAuthCallback()
 * work on the values stored that way.
 */
#include "OrbrinCore/Config/OrbrinConfig.h"

#include <QUrlQuery>

#ifndef ORBRIN_PUBLIC_WEB_HOST
#error "ORBRIN_PUBLIC_WEB_HOST must name the public web host"
#endif

namespace {

const QString defaultURLScheme = QStringLiteral("orbrin");
const QString callbackHost = QStringLiteral("auth-callback");

std::optional<QUrl> parse(const QString& text)
{
    // Strict mode reports malformed text as invalid, where the tolerant mode would try to repair
    // it.
    QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

// Whether "<scheme>://auth-callback" is a URL with that very scheme and host.
// A text such as "a/b" parses only as a relative reference, and "x:y" as a URL
// of scheme "x"; neither is a usable scheme.
bool isUsableScheme(const QString& scheme)
{
    const auto url = parse(scheme + QStringLiteral("://") + callbackHost);
    // QUrl lower-cases the scheme, hence the lowered comparison: "Orbrin" is parsed as "orbrin"
    // and passes.
    return url && url->scheme() == scheme.toLower() && url->host(QUrl::FullyEncoded) == callbackHost;
}

} // namespace

QString OrbrinConfig::publicWebHost()
{
    return QStringLiteral(ORBRIN_PUBLIC_WEB_HOST);
}

std::optional<QString> OrbrinConfig::value(const QVariantMap& info, const QString& key)
{
    const auto found = info.constFind(key);
    // Only a stored string is accepted; a number or Boolean counts as absent and is not converted.
    if (found == info.constEnd() || found->typeId() != QMetaType::QString)
        return std::nullopt;
    QString text = found->toString().trimmed();
    if (text.isEmpty() || text.startsWith(QLatin1String("$(")))
        return std::nullopt;
    return text;
}

std::optional<QUrl> OrbrinConfig::normalizedURL(const QString& host)
{
    QString text = host;
    if (!text.startsWith(QLatin1String("http://")) && !text.startsWith(QLatin1String("https://"))) {
        const bool loopback = text.startsWith(QLatin1String("localhost")) || text.startsWith(QLatin1String("127.0.0.1"));
        text.prepend(loopback ? QLatin1String("http://") : QLatin1String("https://"));
    }
    auto url = parse(text);
    // "https://" or "https:///path" parse, but name no server to talk to.
    if (!url || url->host().isEmpty())
        return std::nullopt;
    return url;
}

OrbrinConfig::LoadResult OrbrinConfig::load(const QVariantMap& info)
{
    // Both required keys are looked up before any value is parsed, so an absent client key is
    // reported ahead of a malformed backend host.
    const auto host = value(info, QString::fromLatin1(supabaseHostKey));
    if (!host)
        return Problem::missing(QString::fromLatin1(supabaseHostKey));
    const auto key = value(info, QString::fromLatin1(supabaseAnonKeyKey));
    if (!key)
        return Problem::missing(QString::fromLatin1(supabaseAnonKeyKey));
    // The web host and the scheme are optional. A default that steps in passes through the same
    // checks below as a given value.
    const QString appHost = value(info, QString::fromLatin1(appHostKey)).value_or(publicWebHost());
    const QString scheme = value(info, QString::fromLatin1(urlSchemeKey)).value_or(defaultURLScheme);

    const auto supabaseURL = normalizedURL(*host);
    if (!supabaseURL)
        return Problem::invalid(QString::fromLatin1(supabaseHostKey));
    const auto appURL = normalizedURL(appHost);
    if (!appURL)
        return Problem::invalid(QString::fromLatin1(appHostKey));
    if (!isUsableScheme(scheme))
        return Problem::invalid(QString::fromLatin1(urlSchemeKey));
    return OrbrinConfig {*supabaseURL, *key, *appURL, scheme};
}

QUrl OrbrinConfig::authCallbackURL() const
{
    QUrl url = appURL;
    // An empty path and "/" both lead to "/auth/callback". The path is read and set in encoded
    // form, so an existing percent escape is not escaped again.
    QString path = url.path(QUrl::FullyEncoded);
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    path += QLatin1String("auth/callback");
    url.setPath(path, QUrl::StrictMode);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("app"), QStringLiteral("ios"));
    // Replaces whatever query appURL carried.
    url.setQuery(query);
    return url;
}

bool OrbrinConfig::isAuthCallback(const QUrl& url) const
{
    const QString scheme = url.scheme();
    // A relative URL has no scheme; returning here also keeps it from matching a configuration
    // whose urlScheme is empty.
    if (scheme.isEmpty())
        return false;
    if (scheme == urlScheme.toLower())
        return url.host(QUrl::FullyEncoded) == callbackHost;
    // The query is not compared, so parameters added to the redirect do not prevent a match.
    if (scheme == QLatin1String("https") || scheme == QLatin1String("http"))
        return url.host(QUrl::FullyEncoded) == appURL.host(QUrl::FullyEncoded)
            && url.path(QUrl::FullyEncoded) == QLatin1String("/auth/callback");
    return false;
}
