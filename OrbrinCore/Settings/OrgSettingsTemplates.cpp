/*
 * Derives figures from a template's tasks and turns the edited draft into tasks. A draft is read
 * in two ways: tasks() is lenient and bends odd day texts into range, while isValid() is strict
 * and refuses them. Calling isValid() first therefore ensures that tasks() uses the days as typed.
 */
#include "OrbrinCore/Settings/OrgSettingsTemplates.h"

#include <algorithm>

int OrgSettingsTemplate::lastDay() const
{
    int last = 0;
    for (const auto& task : tasks)
        last = std::max(last, task.offsetDays);
    return last;
}

int OrgSettingsTemplate::minutes() const
{
    int total = 0;
    // A task without an estimate counts as 0 minutes.
    for (const auto& task : tasks)
        total += task.estimateMinutes.value_or(0);
    return total;
}

namespace {

// An optional sign and digits only, within the integer range.
std::optional<int> decimal(const QString& text)
{
    const qsizetype start = (text.startsWith(QLatin1Char('+')) || text.startsWith(QLatin1Char('-'))) ? 1 : 0;
    if (start == text.size())
        return std::nullopt;
    for (qsizetype i = start; i < text.size(); ++i)
        if (text[i] < QLatin1Char('0') || text[i] > QLatin1Char('9'))
            return std::nullopt;
    // The loop above has settled the form, so this can fail only on range: "99999999999" gives no
    // value.
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

} // namespace

QList<OrgSettingsTemplateTask> OrgSettingsTemplateDraft::tasks() const
{
    QList<OrgSettingsTemplateTask> out;
    for (const Row& row : rows) {
        const QString title = row.title.trimmed();
        // Rows without a title are dropped, whatever their day says.
        if (title.isEmpty())
            continue;
        int day = decimal(row.day).value_or(1);
        if (day == 0)
            day = 1;
        OrgSettingsTemplateTask task;
        task.title = title;
        // Days count from 1 and offsets from 0: "3" gives 2, an empty text or "0" gives 0, and
        // "400" is cut to 365.
        task.offsetDays = std::clamp(day - 1, 0, 365);
        out.push_back(task);
    }
    return out;
}

bool OrgSettingsTemplateDraft::isValid() const
{
    if (name.trimmed().isEmpty() || tasks().isEmpty())
        return false;
    // An empty day passes because tasks() reads it as day 1. Rows without a title are checked too,
    // so a bad day there still blocks the draft.
    for (const Row& row : rows) {
        if (row.day.isEmpty())
            continue;
        // Stricter than decimal(), which would let "+3" through.
        for (const QChar c : row.day)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        const auto day = decimal(row.day);
        if (!day || *day < 1 || *day > 366)
            return false;
    }
    return true;
}
