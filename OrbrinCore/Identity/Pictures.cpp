/*
 * Builds and checks the storage paths of pictures and turns a valid path into its public address.
 * pathPattern() is the common rule: url() and isOwn() both go through isValid() before using a
 * path.
 */
#include "OrbrinCore/Identity/Pictures.h"

#include <QRegularExpression>

namespace Pictures {

const QMap<QString, QString>& types()
{
    static const QMap<QString, QString> table = {
        {"image/png", "png"}, {"image/jpeg", "jpg"}, {"image/webp", "webp"}, {"image/gif", "gif"}};
    return table;
}

const QString& pathPattern()
{
    static const QString pattern = QStringLiteral(R"(^(users|orgs)/[0-9a-f-]{36}/[0-9a-f-]{36}\.(png|jpg|jpeg|webp|gif)$)");
    return pattern;
}

bool isValid(const QString& path)
{
    static const QRegularExpression expression(pathPattern());
    // "$" would also accept a final line feed.
    return !path.endsWith(QLatin1Char('\n')) && expression.match(path).hasMatch();
}

std::optional<QUrl> url(const std::optional<QString>& path, const QUrl& supabaseURL)
{
    if (!path || !isValid(*path))
        return std::nullopt;
    QString base = supabaseURL.toString();
    // Removes trailing slashes so that the joined address has a single one before "storage".
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    const QUrl out(base + QStringLiteral("/storage/v1/object/public/") + QLatin1String(bucket) + QLatin1Char('/') + *path,
                   QUrl::StrictMode);
    if (!out.isValid())
        return std::nullopt;
    return out;
}

// Both ids are put in lower case because the pattern accepts only a-f. The user id is not checked
// here, so the path is valid only if that id has the 36-character form.
std::optional<QString> newPath(const QString& userId, const QString& mime, const QUuid& id)
{
    const auto it = types().constFind(mime);
    if (it == types().cend())
        return std::nullopt;
    return QStringLiteral("users/") + userId.toLower() + QLatin1Char('/') + id.toString(QUuid::WithoutBraces).toLower()
        + QLatin1Char('.') + it.value();
}

// The closing slash makes the comparison cover the whole folder name, not just its beginning.
bool isOwn(const QString& path, const QString& userId)
{
    return isValid(path) && path.startsWith(QStringLiteral("users/") + userId.toLower() + QLatin1Char('/'));
}

} // namespace Pictures
