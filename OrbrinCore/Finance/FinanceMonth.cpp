/*
 * Does calendar arithmetic on year and month pairs. Parsing, stepping and ranges all go through
 * one normalising function, which counts months in 64 bits and aborts if a result does not fit an
 * int.
 */
#include "OrbrinCore/Finance/FinanceMonth.h"

#include <QStringList>

#include <cstdlib>
#include <limits>

namespace {

// Month arithmetic beyond any real date is a programming error.
qint64 checked(qint64 value)
{
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        std::abort();
    return value;
}

} // namespace

FinanceMonth FinanceMonth::make(int year, int month)
{
    const qint64 total = checked(qint64(year) * 12 + (qint64(month) - 1));
    // Division truncates toward zero, so a negative remainder needs one year less. Year 2024,
    // month 0 gives total 24287, hence 2023 and month 12; year 0, month 0 gives -1, hence year -1
    // and month 12.
    qint64 newYear = total / 12;
    if (total % 12 < 0)
        --newYear;
    return {static_cast<int>(checked(newYear)), static_cast<int>(total - newYear * 12 + 1)};
}

std::optional<FinanceMonth> FinanceMonth::fromString(const std::optional<QString>& text)
{
    if (!text || text->size() < 7)
        return std::nullopt;
    // Text after the seventh character is ignored, so "2024-05-17" gives May 2024.
    const QStringList pieces = text->left(7).split(QLatin1Char('-'), Qt::SkipEmptyParts);
    if (pieces.size() != 2)
        return std::nullopt;
    bool yearOk = false;
    bool monthOk = false;
    const int year = pieces[0].toInt(&yearOk, 10);
    const int month = pieces[1].toInt(&monthOk, 10);
    if (!yearOk || !monthOk || month < 1 || month > 12)
        return std::nullopt;
    return make(year, month);
}

FinanceMonth FinanceMonth::addingMonths(int n) const
{
    return make(year, static_cast<int>(checked(qint64(month) + n)));
}

CalendarDay FinanceMonth::last() const
{
    // Stepping back from the first of the next month leaves month lengths and leap years to
    // CalendarDay.
    const FinanceMonth next = addingMonths(1);
    return CalendarDay {next.year, next.month, 1}.addingDays(-1);
}

int FinanceMonth::dayCount() const
{
    // Both ends count: 1 to 29 February are 28 days apart, hence 29.
    return CalendarDay::daysBetween(CalendarDay {year, month, 1}, last()) + 1;
}

QList<FinanceMonth> FinanceMonth::between(FinanceMonth first, FinanceMonth last)
{
    // The fields are public and may hold a month outside 1 to 12; the comparison below needs
    // normalised values. A first month after the last gives an empty list.
    FinanceMonth current = make(first.year, first.month);
    const FinanceMonth end = make(last.year, last.month);
    QList<FinanceMonth> out;
    while (current <= end && out.size() < 240) {
        out.push_back(current);
        current = current.addingMonths(1);
    }
    return out;
}

QString FinanceMonth::description() const
{
    return QString::asprintf("%04d-%02d", year, month);
}
