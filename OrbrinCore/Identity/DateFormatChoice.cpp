/*
 * Reads the stored date format and writes a day in it, from plain numbers that are not checked as
 * a calendar date. The language matters only to the short form, which also leaves out the year.
 */
#include "OrbrinCore/Identity/DateFormatChoice.h"

#include <algorithm>

namespace DateFormatChoices {

DateFormatChoice fromStored(const std::optional<QString>& raw)
{
    if (!raw)
        return DateFormatChoice::shortForm;
    return EnumText::from<DateFormatChoice>(*raw).value_or(DateFormatChoice::shortForm);
}

QString format(DateFormatChoice choice, int year, int month, int day, bool czech)
{
    switch (choice) {
    case DateFormatChoice::shortForm: {
        static const char* const czechMonths[] = {"led", "úno", "bře", "dub", "kvě", "čvn",
                                                  "čvc", "srp", "zář", "říj", "lis", "pro"};
        static const char* const englishMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
        // The clamp keeps the lookup inside the twelve names: month 0 reads as January and 13 as
        // December.
        const auto index = static_cast<std::size_t>(std::clamp(month - 1, 0, 11));
        if (czech)
            return QStringLiteral("%1. %2").arg(day).arg(QString::fromUtf8(czechMonths[index]));
        return QStringLiteral("%1 %2").arg(QString::fromUtf8(englishMonths[index])).arg(day);
    }
    case DateFormatChoice::dmy:
        return QStringLiteral("%1. %2. %3").arg(day).arg(month).arg(year);
    case DateFormatChoice::iso:
        // 5 March 2024 gives "2024-03-05" here, "5. 3. 2024" as dmy and "03/05/2024" as mdy.
        return QString::asprintf("%04d-%02d-%02d", year, month, day);
    case DateFormatChoice::mdy:
        return QString::asprintf("%02d/%02d/%04d", month, day, year);
    }
    // Reached only by a value outside the enum's named cases.
    return {};
}

} // namespace DateFormatChoices
