/*
 * Declares the module lists of an organisation with the functions that count and switch them, its
 * task settings, and the model of custom CRM fields. The switching functions take the list of
 * modules that are on and return a new list, so the caller keeps the state and nothing is changed
 * in place. Settings and fields are plain values with default comparison and a hash. The
 * enumerations of the fields are tied to their texts by enumTexts tables.
 */
#pragma once

#include "OrbrinCore/JSON/EnumText.h"
#include "OrbrinCore/Tasks/LabelColor.h"

#include <QList>
#include <QMap>
#include <QString>

#include <array>
#include <optional>

// The optional modules of an organisation and how switching them works.
namespace OrgSettingsModules {

const QList<QString>& always();
const QList<QString>& optional();
const QList<QString>& canonical();
const QList<QString>& retired();
const QList<QString>& plugins();
// Module to the module it needs.
const QMap<QString, QString>& requires_();
const QMap<QString, QList<QString>>& parts();

bool offered(const QString& key, const QList<QString>& saved, bool pluginsOn);
QList<QString> offeredOptional(const QList<QString>& saved, bool pluginsOn);
struct Count {
    int on = 0;
    int of = 0;
    bool operator==(const Count&) const = default;
};
Count count(const QList<QString>& on, const QList<QString>& saved, bool pluginsOn);
QList<QString> toggle(const QString& key, const QList<QString>& list);
// Canonical order, no repetitions, nothing whose required module is off.
QList<QString> withRequirements(const QList<QString>& list);
bool sameSet(const QList<QString>& a, const QList<QString>& b);

} // namespace OrgSettingsModules

// The organisation's task settings.
struct OrgSettingsTaskSettings {
    QString defaultView = QStringLiteral("list");
    QString groupBy = QStringLiteral("status");
    QString defaultAssignee = QStringLiteral("none");
    // Empty is a value of its own, distinct from 0 days. The choices of remindDays() are optional
    // too, so the list can offer the empty one.
    std::optional<int> remindDaysBefore;
    bool weekendToFriday = false;
    bool subtasks = true;
    bool recurring = true;
    QString newTaskVisibility = QStringLiteral("client");
    bool guestsCreate = true;
    bool guestsComment = true;
    bool approvalCloses = false;
    bool templateShiftDates = true;
    QString templatesBy = QStringLiteral("team");

    static const OrgSettingsTaskSettings& defaults();
    static const QList<QString>& views();
    static const QList<QString>& groupings();
    static const QList<QString>& assignees();
    static const QList<std::optional<int>>& remindDays();
    static const QList<QString>& visibilities();
    static const QList<QString>& creators();

    // Compares all members, so a new setting joins in without further work. The qHash for this
    // type is a separate function and has to be kept in step: equal settings must give equal
    // hashes.
    bool operator==(const OrgSettingsTaskSettings&) const = default;
};

enum class OrgSettingsFieldType {
    text, longText, number, currency, select, multiSelect, date, checkbox, rating, url, email, phone, member
};

// The unnamed parameter serves to pick the overload by enum type; its value is not read. The text
// can differ from the enumerator, as with longText and "long_text". The array takes its length
// from the entries, so the compiler does not complain when a new enumerator is left out here.
constexpr auto enumTexts(OrgSettingsFieldType)
{
    using T = OrgSettingsFieldType;
    return std::to_array<EnumEntry<T>>({{T::text, "text"}, {T::longText, "long_text"}, {T::number, "number"},
                                        {T::currency, "currency"}, {T::select, "select"}, {T::multiSelect, "multi_select"},
                                        {T::date, "date"}, {T::checkbox, "checkbox"}, {T::rating, "rating"},
                                        {T::url, "url"}, {T::email, "email"}, {T::phone, "phone"}, {T::member, "member"}});
}

// True for the two choice types alone; a rating or a checkbox has no options of its own.
inline bool hasOptions(OrgSettingsFieldType type)
{
    return type == OrgSettingsFieldType::select || type == OrgSettingsFieldType::multiSelect;
}

enum class OrgSettingsFieldObject { companies, people, deals };

constexpr auto enumTexts(OrgSettingsFieldObject)
{
    using O = OrgSettingsFieldObject;
    return std::to_array<EnumEntry<O>>({{O::companies, "companies"}, {O::people, "people"}, {O::deals, "deals"}});
}

struct OrgSettingsFieldOption {
    QString id;
    QString label;
    LabelColor color = LabelColor::gray;
    bool operator==(const OrgSettingsFieldOption&) const = default;
};

// A custom field of CRM records.
struct OrgSettingsField {
    QString id;
    OrgSettingsFieldObject object = OrgSettingsFieldObject::companies;
    QString label;
    OrgSettingsFieldType type = OrgSettingsFieldType::text;
    // Meant for the types that hasOptions accepts, but the struct does not enforce it. Options
    // left on a text field still count in the comparison.
    QList<OrgSettingsFieldOption> options;
    QString position;
    bool archived = false;
    bool operator==(const OrgSettingsField&) const = default;
};

namespace OrgSettingsFields {

bool isValidLabel(const QString& label);
bool isValidOptions(const QList<OrgSettingsFieldOption>& options);
int maxOptions();
// Eight random characters of 0-9a-z.
QString newOptionId();

} // namespace OrgSettingsFields

size_t qHash(const OrgSettingsTaskSettings& r, size_t seed = 0);
size_t qHash(const OrgSettingsFieldOption& r, size_t seed = 0);
size_t qHash(const OrgSettingsField& r, size_t seed = 0);
