#pragma once

// The bundle's information dictionary: build-time key-value settings that the
// build writes as a JSON object (cmake/OrbrinBundle.cmake) and the application
// carries as the resource ":/bundle/Info.json".

#include <QString>
#include <QVariantMap>

namespace OrbrinBundle {

inline constexpr const char* infoResource = ":/bundle/Info.json";

// The JSON object in the file at `path` as a map; an empty map when the file
// is absent, unreadable, too large or holds no JSON object.
QVariantMap readInfo(const QString& path = QString::fromLatin1(infoResource));

} // namespace OrbrinBundle
