#pragma once

#include "OrbrinCore/Identity/Accent.h"
#include "OrbrinCore/Identity/DateFormatChoice.h"
#include "OrbrinCore/Identity/WorkingHours.h"
#include "OrbrinCore/Records/Organization.h"
#include "OrbrinCore/Records/Space.h"

#include <QString>

#include <optional>

// The rules by which a session-context answer becomes an account: every
// profile value the answer may send is brought into the range the account's
// records promise.
namespace SessionContextMapping {

// A known avatar colour name, else "neutral".
QString avatarColor(const std::optional<QString>& text);
// The accent of the text; blue when absent or unknown.
Accent accent(const std::optional<QString>& text);
// The date format of the text; short when absent or unknown.
DateFormatChoice dateFormat(const std::optional<QString>& text);
// 0 stays 0 (Sunday), every other value is 1 (Monday).
int weekStart(std::optional<int> value);
// Minutes 0 to 1440 with the start before the end; 540 to 1020 otherwise.
WorkingHours workingHours(std::optional<int> starts, std::optional<int> ends);
// The role of the text; none when absent or unknown.
std::optional<OrgRole> role(const std::optional<QString>& text);
// "client" and "personal" name their kinds; every other text is internal.
SpaceKind spaceKind(const QString& text);

} // namespace SessionContextMapping
