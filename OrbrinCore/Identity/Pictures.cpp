#include "OrbrinCore/Identity/Pictures.h"

#include <QRegularExpression>

namespace Pictures {

const QStringList& colorNames()
{
    static const QStringList names {
        QStringLiteral("red"), QStringLiteral("orange"), QStringLiteral("yellow"), QStringLiteral("green"),
        QStringLiteral("teal"), QStringLiteral("blue"), QStringLiteral("purple"), QStringLiteral("violet"),
        QStringLiteral("pink"), QStringLiteral("neutral"),
    };
    return names;
}

bool isColorName(const QString& name)
{
    return colorNames().contains(name);
}

std::optional<QUrl> avatarURL(const std::optional<QString>& path, const QUrl& base)
{
    if (!path)
        return std::nullopt;
    static const QRegularExpression pattern(
        QStringLiteral("^(users|orgs)/[0-9a-f-]{36}/[0-9a-f-]{36}\\.(png|jpg|jpeg|webp|gif)$"));
    // `$` in PCRE also matches before a final line feed; the path must end there.
    if (path->endsWith(QLatin1Char('\n')) || !pattern.match(*path).hasMatch())
        return std::nullopt;
    QString root = base.toString();
    while (root.endsWith(QLatin1Char('/')))
        root.chop(1);
    const QUrl url(root + QStringLiteral("/storage/v1/object/public/avatars/") + *path, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

} // namespace Pictures
