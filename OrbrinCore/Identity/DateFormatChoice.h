#pragma once

#include "OrbrinCore/JSON/EnumText.h"

#include <QString>

#include <array>
#include <optional>

// The user's date format, stored by its name ("short", "dmy", "iso", "mdy").
enum class DateFormatChoice { shortForm, dmy, iso, mdy };

constexpr auto enumTexts(DateFormatChoice)
{
    return std::to_array<EnumEntry<DateFormatChoice>>({{DateFormatChoice::shortForm, "short"},
                                                       {DateFormatChoice::dmy, "dmy"},
                                                       {DateFormatChoice::iso, "iso"},
                                                       {DateFormatChoice::mdy, "mdy"}});
}

namespace DateFormatChoices {

// `shortForm` for an absent or unknown text.
DateFormatChoice fromStored(const std::optional<QString>& raw);
QString format(DateFormatChoice choice, int year, int month, int day, bool czech);

} // namespace DateFormatChoices
