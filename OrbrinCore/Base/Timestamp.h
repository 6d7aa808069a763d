#pragma once

#include "OrbrinCore/Base/Instant.h"

#include <QString>
#include <QStringView>

#include <optional>

// Instants as the backend writes them. `parse` reads the ISO 8601-like forms
// the backend sends (a 'T' or a blank before the time, optional seconds, a
// fraction of any length, "Z" or an offset, or a bare date); `format` writes
// "YYYY-MM-DDTHH:MM:SS.mmmZ" in UTC.
namespace Timestamp {

std::optional<Instant> parse(QStringView text);
std::optional<Instant> parse(const std::optional<QString>& text);
inline std::optional<Instant> parse(const QString& text) { return parse(QStringView(text)); }
QString format(Instant instant);

} // namespace Timestamp
