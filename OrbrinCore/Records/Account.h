#pragma once

#include "OrbrinCore/Base/Hashing.h"
#include "OrbrinCore/Identity/Accent.h"
#include "OrbrinCore/Identity/DateFormatChoice.h"
#include "OrbrinCore/Identity/WorkingHours.h"
#include "OrbrinCore/Records/Organization.h"
#include "OrbrinCore/Records/Space.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTimeZone>
#include <QUrl>

#include <optional>

// The signed-in person's own settings.
struct Profile {
    std::optional<QString> fullName;
    QString avatarColor = QStringLiteral("neutral");
    std::optional<QString> avatarPath;
    std::optional<QString> jobTitle;
    std::optional<QString> salutation;
    QString locale;
    QString timezone;
    Accent accent = Accent::blue;
    // 1 for Monday, 0 for Sunday.
    int weekStart = 1;
    DateFormatChoice dateFormat = DateFormatChoice::shortForm;
    bool skipWeekends = false;
    WorkingHours workingHours;

    // The values in the order of the session-context payload.
    static Profile make(std::optional<QString> fullName, QString avatarColor, std::optional<QString> avatarPath,
                        std::optional<QString> jobTitle, QString locale, QString timeZoneName,
                        std::optional<QString> salutation, Accent accent, int weekStart, DateFormatChoice dateFormat,
                        bool skipWeekends, WorkingHours workingHours)
    {
        return {std::move(fullName), std::move(avatarColor), std::move(avatarPath), std::move(jobTitle),
                std::move(salutation), std::move(locale), std::move(timeZoneName), accent, weekStart, dateFormat,
                skipWeekends, workingHours};
    }

    // The first word of the full name.
    std::optional<QString> firstName() const;
    std::optional<QUrl> avatarURL(const QUrl& base) const;

    bool operator==(const Profile&) const = default;
};

size_t qHash(const Profile& p, size_t seed = 0);

// The signed-in person: profile, organisations and visible spaces.
struct Account {
    QString userId;
    std::optional<QString> email;
    Profile profile;
    QList<Organization> orgs;
    QList<Space> spaces;

    // The domain of the backend's demo accounts.
    static constexpr const char* demoEmailDomain = "demo.orbrin.invalid";

    std::optional<Organization> org(const QString& id) const;
    std::optional<Organization> orgBySlug(const QString& slug) const;
    std::optional<Space> space(const QString& id) const;
    // The organisation's id, then the ids of its direct children.
    QStringList orgFamilyIds(const QString& orgId) const;
    QList<Space> familySpaces(const QString& orgId) const;
    bool timeTrackingEnabled(const Space& space) const;
    // The profile's zone, or Europe/Prague when the platform does not know it.
    QTimeZone timeZone() const;
    bool isDemo() const;

    bool operator==(const Account&) const = default;
};

size_t qHash(const Account& a, size_t seed = 0);
