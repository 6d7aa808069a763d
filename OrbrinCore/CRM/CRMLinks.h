#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// Links made from what people typed into CRM records, and links to the CRM
// pages of the web application.
namespace CRMLinks {

// "tel:" with the "+" signs and ASCII digits of the text; none without a digit.
std::optional<QUrl> phone(const std::optional<QString>& text);
// "mailto:" with the trimmed, percent-encoded text; the address is not checked.
std::optional<QUrl> email(const std::optional<QString>& text);
// A map search for the trimmed address.
std::optional<QUrl> map(const std::optional<QString>& address);
// The trimmed one-word text as a web address, "https://" added when it has no scheme.
std::optional<QUrl> website(const std::optional<QString>& text);
// The host part of a typed website, without scheme, "www." and path.
std::optional<QString> bareWebsite(const std::optional<QString>& text);

// The app URL with "<slug><piece><id>" appended to its path.
QUrl webURL(const QString& idOrPath, const QString& orgSlug, const QUrl& appURL, const QString& piece);
QUrl deal(const QString& dealId, const QString& orgSlug, const QUrl& appURL);
QUrl company(const QString& companyId, const QString& orgSlug, const QUrl& appURL);
QUrl person(const QString& contactId, const QString& orgSlug, const QUrl& appURL);
// A page path of the organisation, which may end in a query ("deals?view=forecast").
QUrl app(const QString& path, const QString& orgSlug, const QUrl& appURL);

} // namespace CRMLinks
