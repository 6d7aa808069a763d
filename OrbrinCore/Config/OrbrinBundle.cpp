/*
 * Reads the information dictionary in one bounded read and converts its JSON object to a map.
 */
#include "OrbrinCore/Config/OrbrinBundle.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The dictionary holds a few short settings; anything larger is not one.
constexpr qint64 maxInfoBytes = 1024 * 1024;

} // namespace

QVariantMap OrbrinBundle::readInfo(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Asking for one byte beyond the limit tells a file of exactly the limit, which passes, from a
    // longer one.
    const QByteArray bytes = file.read(maxInfoBytes + 1);
    if (bytes.size() > maxInfoBytes)
        return {};
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return {};
    return document.object().toVariantMap();
}
