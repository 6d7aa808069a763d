/*
 * Holds the module catalogue with its rules, the allowed values of the task settings, and the
 * checks for custom fields. The module functions work on plain key lists: on is the current
 * selection, saved the stored one, and neither is modified. offered decides what can be shown,
 * count summarises it, and toggle with withRequirements changes a selection while respecting
 * dependencies. Field labels and option counts take their limits from the request rules of the
 * create call.
 */
#include "OrbrinCore/Settings/OrgSettingsModules.h"

#include "OrbrinCore/API/MobileV1/SettingsRequestRules.h"
#include "OrbrinCore/Base/Hashing.h"
#include "OrbrinCore/JSON/RecordHash.h"

#include <QRandomGenerator>
#include <QSet>

namespace OrgSettingsModules {

const QList<QString>& always()
{
    static const QList<QString> keys = {"home", "tasks", "calendar", "chat", "spaces", "reports"};
    return keys;
}

const QList<QString>& optional()
{
    static const QList<QString> keys = {"deals", "time", "invoicing", "campaigns", "brand"};
    return keys;
}

// This order is the one withRequirements returns, and a key missing from here is dropped by it.
const QList<QString>& canonical()
{
    static const QList<QString> keys = {"deals", "reports", "time", "invoicing", "campaigns", "brand"};
    return keys;
}

const QList<QString>& retired()
{
    static const QList<QString> keys = {"reports"};
    return keys;
}

const QList<QString>& plugins()
{
    static const QList<QString> keys = {"campaigns", "brand", "invoicing"};
    return keys;
}

// Maps a module to the one it needs. The trailing underscore is required because "requires" is a
// C++20 keyword.
const QMap<QString, QString>& requires_()
{
    static const QMap<QString, QString> table = {{"invoicing", "time"}};
    return table;
}

const QMap<QString, QList<QString>>& parts()
{
    static const QMap<QString, QList<QString>> table = {
        {"deals", {"companies", "deals", "proposals", "pipeline"}},
        {"time", {"timers", "week", "rates"}},
        {"invoicing", {"invoices", "payments"}},
        {"campaigns", {"campaigns", "publishing", "ads"}},
        {"brand", {"brands", "manuals", "assets"}},
    };
    return table;
}

// With plugins off, a plugin module is still offered if it was saved, so one already in use does
// not vanish from the list.
bool offered(const QString& key, const QList<QString>& saved, bool pluginsOn)
{
    if (plugins().contains(key) && !pluginsOn)
        return saved.contains(key);
    return true;
}

QList<QString> offeredOptional(const QList<QString>& saved, bool pluginsOn)
{
    QList<QString> out;
    for (const QString& key : optional())
        if (offered(key, saved, pluginsOn))
            out.push_back(key);
    return out;
}

// Both numbers include the six modules that are always on. With plugins on and deals and time
// selected, the result is 6 + 2 = 8 of 6 + 5 = 11; with plugins off and none saved it is 8 of 8.
Count count(const QList<QString>& on, const QList<QString>& saved, bool pluginsOn)
{
    const QList<QString> offeredKeys = offeredOptional(saved, pluginsOn);
    const int base = static_cast<int>(always().size());
    int enabled = 0;
    for (const QString& key : offeredKeys)
        if (on.contains(key) && !retired().contains(key))
            ++enabled;
    return {base + enabled, base + static_cast<int>(offeredKeys.size())};
}

// Switching off also drops dependents: removing "time" from time and invoicing leaves an empty
// list. Switching on appends the key at the end, without the canonical sorting.
QList<QString> toggle(const QString& key, const QList<QString>& list)
{
    if (list.contains(key)) {
        QList<QString> out = list;
        out.removeAll(key);
        return withRequirements(out);
    }
    QList<QString> out = list;
    out.push_back(key);
    return out;
}

QList<QString> withRequirements(const QList<QString>& list)
{
    QList<QString> out;
    for (const QString& key : canonical()) {
        if (!list.contains(key))
            continue;
        // The requirement is looked up in the input list in a single pass, which suffices while no
        // required module has a requirement of its own.
        const auto needed = requires_().constFind(key);
        if (needed != requires_().cend() && !list.contains(needed.value()))
            continue;
        out.push_back(key);
    }
    return out;
}

// Order and repetition do not count: deals, time equals time, deals, deals.
bool sameSet(const QList<QString>& a, const QList<QString>& b)
{
    return QSet<QString>(a.begin(), a.end()) == QSet<QString>(b.begin(), b.end());
}

} // namespace OrgSettingsModules

// One shared instance built from the member defaults; callers get a reference to it.
const OrgSettingsTaskSettings& OrgSettingsTaskSettings::defaults()
{
    static const OrgSettingsTaskSettings value;
    return value;
}

const QList<QString>& OrgSettingsTaskSettings::views()
{
    static const QList<QString> values = {"list", "board", "timeline"};
    return values;
}

const QList<QString>& OrgSettingsTaskSettings::groupings()
{
    static const QList<QString> values = {"status", "assignee", "priority", "due"};
    return values;
}

const QList<QString>& OrgSettingsTaskSettings::assignees()
{
    static const QList<QString> values = {"creator", "none"};
    return values;
}

const QList<std::optional<int>>& OrgSettingsTaskSettings::remindDays()
{
    // The empty entry is a choice of its own, distinct from 0.
    static const QList<std::optional<int>> values = {std::nullopt, 0, 1, 2, 3, 7};
    return values;
}

const QList<QString>& OrgSettingsTaskSettings::visibilities()
{
    static const QList<QString> values = {"client", "team"};
    return values;
}

const QList<QString>& OrgSettingsTaskSettings::creators()
{
    static const QList<QString> values = {"admins", "team"};
    return values;
}

namespace OrgSettingsFields {

namespace {

// Judges the trimmed text by the "label" rule of the given rule set. Without such a rule the label
// merely has to be non-blank.
bool passes(const MobileRules& rules, const QString& text)
{
    const QString trimmed = text.trimmed();
    const MobileRule* rule = MobileRuleTable::find(rules, QStringLiteral("label"));
    if (!rule)
        return !trimmed.isEmpty();
    return rule->checkText(trimmed);
}

} // namespace

bool isValidLabel(const QString& label)
{
    return passes(MobileV1::CreateField::requestRules(), label);
}

int maxOptions()
{
    const MobileRule* rule = MobileRuleTable::find(MobileV1::CreateField::requestRules(), QStringLiteral("options"));
    // 100 applies when the rules set no item limit.
    if (!rule || !rule->maxItems)
        return 100;
    return static_cast<int>(*rule->maxItems);
}

// An empty list is valid. Ids must be unique, whereas two options may share a label.
bool isValidOptions(const QList<OrgSettingsFieldOption>& options)
{
    if (options.size() > maxOptions())
        return false;
    QSet<QString> ids;
    for (const OrgSettingsFieldOption& option : options) {
        if (ids.contains(option.id))
            return false;
        ids.insert(option.id);
        if (!passes(MobileV1::CreateField::optionRules(), option.label))
            return false;
    }
    return true;
}

// Eight characters from 36 give about 2.8 trillion ids. Uniqueness is not checked here;
// isValidOptions rejects a repeated id. The bound 36 must match the length of the alphabet.
QString newOptionId()
{
    static const QString alphabet = QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyz");
    QString out;
    for (int i = 0; i < 8; ++i)
        out.append(alphabet[static_cast<qsizetype>(QRandomGenerator::system()->bounded(36))]);
    return out;
}

} // namespace OrgSettingsFields


size_t qHash(const OrgSettingsTaskSettings& r, size_t seed)
{
    return Hashing::values(seed, r.defaultView, r.groupBy, r.defaultAssignee, r.remindDaysBefore, r.weekendToFriday, r.subtasks,
                   r.recurring, r.newTaskVisibility, r.guestsCreate, r.guestsComment, r.approvalCloses, r.templateShiftDates,
                   r.templatesBy);
}

size_t qHash(const OrgSettingsFieldOption& r, size_t seed)
{
    // The colour enters the hash as its text, as do the object and type of a field below.
    return Hashing::values(seed, r.id, r.label, EnumText::raw(r.color));
}

size_t qHash(const OrgSettingsField& r, size_t seed)
{
    return Hashing::values(seed, r.id, EnumText::raw(r.object), r.label, EnumText::raw(r.type), r.options, r.position, r.archived);
}
