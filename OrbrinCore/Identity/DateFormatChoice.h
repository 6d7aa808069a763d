#pragma once

#include "OrbrinCore/JSON/EnumText.h"

// How a person wants dates written.
enum class DateFormatChoice { shortForm, dmy, iso, mdy };

constexpr auto enumTexts(DateFormatChoice)
{
    return std::to_array<EnumEntry<DateFormatChoice>>({
        {DateFormatChoice::shortForm, "short"},
        {DateFormatChoice::dmy, "dmy"},
        {DateFormatChoice::iso, "iso"},
        {DateFormatChoice::mdy, "mdy"},
    });
}
