#pragma once

#include "OrbrinCore/JSON/EnumText.h"
#include "OrbrinCore/JSON/JSONValue.h"

#include <QList>
#include <QMap>
#include <QString>

#include <array>
#include <optional>

enum class NotificationCategory { assigned, mentions, comments, reminders, requests, other, digest };

constexpr auto enumTexts(NotificationCategory)
{
    using C = NotificationCategory;
    return std::to_array<EnumEntry<C>>({{C::assigned, "assigned"}, {C::mentions, "mentions"}, {C::comments, "comments"},
                                        {C::reminders, "reminders"}, {C::requests, "requests"}, {C::other, "other"},
                                        {C::digest, "digest"}});
}

enum class NotificationChannel { inApp, email, push };

constexpr auto enumTexts(NotificationChannel)
{
    using C = NotificationChannel;
    return std::to_array<EnumEntry<C>>({{C::inApp, "in_app"}, {C::email, "email"}, {C::push, "push"}});
}

namespace NotificationCategories {
// The order in which the settings pane lists the categories.
const QList<NotificationCategory>& displayOrder();
// The channels a category offers, in order.
QList<NotificationChannel> offered(NotificationCategory category);
} // namespace NotificationCategories

// Which category reaches the person on which channel.
struct NotificationMatrix {
    QMap<NotificationCategory, QMap<NotificationChannel, bool>> values;

    static const NotificationMatrix& defaults();

    // A channel the category does not offer reads as off.
    bool value(NotificationCategory category, NotificationChannel channel) const;
    // Stores the cell; a channel the category does not offer is ignored.
    void set(NotificationCategory category, NotificationChannel channel, bool on);

    // The defaults with the stored overrides; any malformed override leaves
    // the defaults whole. The digest e-mail cell comes from its own column.
    static NotificationMatrix resolve(const std::optional<JSONValue>& stored, bool emailDigest);
    // The category members of the stored document: cells that differ from
    // the defaults, never the digest e-mail cell.
    JSONValue::Object compact() const;
    bool digestEmail() const;
    bool anyActivityEmail() const;

    bool operator==(const NotificationMatrix&) const = default;
};

struct QuietHours {
    bool on = false;
    QString from = QStringLiteral("22:00");
    QString to = QStringLiteral("07:00");
    bool weekend = false;

    static QuietHours standard() { return {}; }
    // The 48 half hours the pickers offer.
    static const QList<QString>& clocks();
    static QuietHours resolve(const std::optional<JSONValue>& stored);
    JSONValue::Object json() const;

    bool operator==(const QuietHours&) const = default;
};

enum class NotifyModule { tasks, calendar, chat, spaces, reports, deals, time, campaigns };

constexpr auto enumTexts(NotifyModule)
{
    using M = NotifyModule;
    return std::to_array<EnumEntry<M>>({{M::tasks, "tasks"}, {M::calendar, "calendar"}, {M::chat, "chat"},
                                        {M::spaces, "spaces"}, {M::reports, "reports"}, {M::deals, "deals"},
                                        {M::time, "time"}, {M::campaigns, "campaigns"}});
}

namespace NotifyModules {
// The organisation module that must be on for the module to be offered.
std::optional<QString> requiredOrgModule(NotifyModule module);
}

enum class ModuleLevel { all, mentions, none };

constexpr auto enumTexts(ModuleLevel)
{
    using L = ModuleLevel;
    return std::to_array<EnumEntry<L>>({{L::all, "all"}, {L::mentions, "mentions"}, {L::none, "none"}});
}

// How loud each module may be; a module without an entry is at `all`.
struct ModuleLevels {
    QMap<NotifyModule, ModuleLevel> levels;

    ModuleLevel level(NotifyModule module) const { return levels.value(module, ModuleLevel::all); }
    void set(NotifyModule module, ModuleLevel level) { levels.insert(module, level); }

    static ModuleLevels resolve(const std::optional<JSONValue>& stored);
    JSONValue::Object json() const;

    bool operator==(const ModuleLevels&) const = default;
};

struct NotificationSettings {
    NotificationMatrix matrix = NotificationMatrix::defaults();
    QuietHours quiet;
    ModuleLevels modules;

    static NotificationSettings fromStored(const std::optional<JSONValue>& stored, bool emailDigest);
    // The preferences document to store: only what differs from the
    // defaults, with the valid per-space settings of the stored document kept.
    JSONValue::Object stored(const std::optional<JSONValue>& keeping) const;
    static JSONValue::Object sanitizedSpaces(const std::optional<JSONValue>& stored);

    bool operator==(const NotificationSettings&) const = default;
};

size_t qHash(const NotificationMatrix& r, size_t seed = 0);
size_t qHash(const QuietHours& r, size_t seed = 0);
size_t qHash(const ModuleLevels& r, size_t seed = 0);
size_t qHash(const NotificationSettings& r, size_t seed = 0);
