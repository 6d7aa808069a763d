#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// Identity pictures: the avatar colour names and the public address of an
// uploaded avatar.
namespace Pictures {

// The ten avatar colour names, "neutral" last.
const QStringList& colorNames();
bool isColorName(const QString& name);

// The public storage address of a well-formed avatar object path
// ("users/<uuid>/<uuid>.png" or under "orgs/"); none for any other path.
std::optional<QUrl> avatarURL(const std::optional<QString>& path, const QUrl& base);

} // namespace Pictures
