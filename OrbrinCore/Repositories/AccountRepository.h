#pragma once

// The signed-in person's own row of "profiles" and their picture in the
// "avatars" bucket. Every failure is handed back; callers map it with
// OrbrinError::from.

#include "OrbrinCore/Identity/Accent.h"
#include "OrbrinCore/Identity/DateFormatChoice.h"
#include "OrbrinCore/Identity/WorkingHours.h"
#include "OrbrinCore/Notifications/NotificationSettings.h"

#include <QByteArray>
#include <QCoroTask>
#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

class Backend;

// The profile fields as typed.
struct ProfileInput {
    QString fullName;
    QString jobTitle;
    QString salutation;
    QString avatarColor;

    // Trimmed: a name of 2 to 80 characters, a job title of at most 80, a
    // salutation of at most 40, and one of the avatar colour names.
    bool isValid() const;
    bool operator==(const ProfileInput&) const = default;
};

// One personal preference and its new value.
struct PreferenceChange {
    struct SetAccent { Accent value; };
    struct SetWeekStart { int value; };
    struct SetDateFormat { DateFormatChoice value; };
    struct SetSkipWeekends { bool value; };
    struct SetWorkingHours { WorkingHours value; };
    struct SetTimezone { QString value; };
    struct SetLocale { QString value; };
    std::variant<SetAccent, SetWeekStart, SetDateFormat, SetSkipWeekends, SetWorkingHours, SetTimezone, SetLocale>
        change;

    // The columns to write; none when the value is refused.
    std::optional<QJsonObject> columns() const;
};

class AccountRepository {
public:
    explicit AccountRepository(const Backend& backend) : m_backend(backend) { }

    // Updates the person's row; `forbidden` when no row was updated.
    QCoro::Task<> updateProfileRow(QString userId, QJsonObject columns) const;
    // `invalid` before any request when the input is not valid.
    QCoro::Task<> updateProfile(QString userId, ProfileInput input) const;
    QCoro::Task<> updatePreference(QString userId, PreferenceChange change) const;
    // Stores the picture and makes it the person's; gives its path.
    QCoro::Task<QString> uploadAvatar(QString userId, QByteArray bytes, QString mimeType,
                                      std::optional<QString> currentPath) const;
    QCoro::Task<> removeAvatar(QString userId, std::optional<QString> currentPath) const;
    // The stored notification preferences; the defaults where they hold nothing.
    QCoro::Task<NotificationSettings> notificationSettings(QString userId) const;
    // Merges the settings into the stored preferences and writes the e-mail summary columns.
    QCoro::Task<> saveNotificationSettings(QString userId, NotificationSettings settings) const;
    // The number of active members of each organisation, read from at most
    // 5000 member rows; organisations without one are absent. No request for
    // an empty list.
    QCoro::Task<QHash<QString, int>> memberCounts(QStringList orgIds) const;

private:
    struct NotificationRow {
        std::optional<JSONValue> notificationPrefs;
        std::optional<bool> emailDigest;
    };
    QCoro::Task<NotificationRow> notificationRow(QString userId) const;

    const Backend& m_backend;
};
