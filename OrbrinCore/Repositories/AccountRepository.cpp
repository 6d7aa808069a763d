/*
 * Writes the signed-in person's profile, preferences, picture and notification settings, and
 * counts the members of organisations. Changes to the person's row go through `updateProfileRow`,
 * which learns from the returned ids whether a row was really changed. Profile input, preferences
 * and pictures are checked before a request goes out. A picture lives in storage while the row
 * holds its path, so those methods order their steps to switch the row before the old file is
 * removed. Saving notification settings first reads the stored ones and merges into them.
 */
#include "OrbrinCore/Repositories/AccountRepository.h"

#include "OrbrinCore/API/Backend.h"
#include "OrbrinCore/API/OrbrinError.h"
#include "OrbrinCore/Base/Text.h"
#include "OrbrinCore/Identity/IdentityColors.h"
#include "OrbrinCore/Identity/Pictures.h"
#include "OrbrinCore/JSON/JSONCodec.h"
#include "SupabaseClient/Client.h"
#include "SupabaseClient/Postgrest/QueryBuilder.h"

#include <QJsonArray>
#include <QTimeZone>
#include <QUuid>

namespace {

// Inherits the call operators of several lambdas, so `std::visit` picks one by the type of the
// alternative. An alternative that no lambda accepts stops the build.
template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

// Text of spaces alone is stored as null, not as an empty string; " Lead " becomes "Lead".
QJsonValue textOrNull(const QString& text)
{
    const QString trimmed = Text::trimmed(text);
    return trimmed.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(trimmed);
}

// Removes a picture; a failure of the removal is ignored.
QCoro::Task<> removeQuietly(const Backend& backend, QString path)
{
    // Callers clean up after the row's outcome is settled, so an error here must neither undo a
    // success nor replace the error that led to the cleanup.
    try {
        co_await backend.removeFile(QLatin1String(Pictures::bucket), std::move(path));
    } catch (...) {
    }
}

// The key `orgId` meets the column `org_id` through the snake-case key style given to the decoder.
struct MemberRow {
    QString orgId;
    template <class F>
    static void fields(F& f)
    {
        f("orgId", &MemberRow::orgId);
    }
};

} // namespace

bool ProfileInput::isValid() const
{
    // Measured after trimming, as `updateProfile` stores the texts trimmed: a single letter padded
    // with spaces counts as 1 and is refused. The colour is compared as it stands.
    const qsizetype name = Text::characterCount(Text::trimmed(fullName));
    return name >= 2 && name <= 80 && Text::characterCount(Text::trimmed(jobTitle)) <= 80
        && Text::characterCount(Text::trimmed(salutation)) <= 40 && IdentityColors::profile().contains(avatarColor);
}

std::optional<QJsonObject> PreferenceChange::columns() const
{
    return std::visit(
        Overloaded {
            [](const SetAccent& c) -> std::optional<QJsonObject> {
                return QJsonObject {{"accent", EnumText::raw(c.value)}};
            },
            [](const SetWeekStart& c) -> std::optional<QJsonObject> {
                // Any value other than 0 is written as 1, so the column receives only these two.
                return QJsonObject {{"week_start", c.value != 0 ? 1 : 0}};
            },
            [](const SetDateFormat& c) -> std::optional<QJsonObject> {
                return QJsonObject {{"date_format", EnumText::raw(c.value)}};
            },
            [](const SetSkipWeekends& c) -> std::optional<QJsonObject> {
                return QJsonObject {{"skip_weekends", c.value}};
            },
            [](const SetWorkingHours& c) -> std::optional<QJsonObject> {
                if (!c.value.isValid())
                    return std::nullopt;
                // Both ends go into one update, so the row cannot end up with a new start beside
                // an old end.
                return QJsonObject {{"workday_starts", c.value.starts}, {"workday_ends", c.value.ends}};
            },
            [](const SetTimezone& c) -> std::optional<QJsonObject> {
                // The length is tested first, which spares the zone lookup for overlong text. The
                // zones accepted are those the platform knows.
                if (c.value.size() > 100 || !QTimeZone::isTimeZoneIdAvailable(c.value.toUtf8()))
                    return std::nullopt;
                return QJsonObject {{"timezone", c.value}};
            },
            [](const SetLocale& c) -> std::optional<QJsonObject> {
                // Exact match only: "en-US" and "EN" are refused.
                if (c.value != QLatin1String("cs") && c.value != QLatin1String("en"))
                    return std::nullopt;
                return QJsonObject {{"locale", c.value}};
            },
        },
        change);
}

QCoro::Task<> AccountRepository::updateProfileRow(QString userId, QJsonObject columns) const
{
    auto query = m_backend.supabase().from(QStringLiteral("profiles"));
    // Asking for the id makes the answer list the updated rows. A filter that matches no row the
    // person may change is no error by itself, only an empty array.
    query.update(columns).eq(QStringLiteral("id"), userId).select(QStringLiteral("id"));
    const auto response = co_await query.execute();
    if (response.json().array().isEmpty())
        throw OrbrinError::forbidden();
}

QCoro::Task<> AccountRepository::updateProfile(QString userId, ProfileInput input) const
{
    if (!input.isValid())
        throw OrbrinError::invalid();
    // All four columns are written each time, so a job title or salutation left blank clears the
    // stored one.
    QJsonObject columns {
        {"full_name", Text::trimmed(input.fullName)},
        {"job_title", textOrNull(input.jobTitle)},
        {"salutation", textOrNull(input.salutation)},
        {"avatar_color", input.avatarColor},
    };
    co_await updateProfileRow(std::move(userId), std::move(columns));
}

QCoro::Task<> AccountRepository::updatePreference(QString userId, PreferenceChange change) const
{
    auto columns = change.columns();
    if (!columns)
        throw OrbrinError::invalid();
    QJsonObject values = std::move(*columns);
    co_await updateProfileRow(std::move(userId), std::move(values));
}

QCoro::Task<QString> AccountRepository::uploadAvatar(QString userId, QByteArray bytes, QString mimeType,
                                                     std::optional<QString> currentPath) const
{
    const auto path = Pictures::newPath(userId, mimeType, QUuid::createUuid());
    // Tested before the upload, so a picture that is too large or gets no path leaves both storage
    // and row untouched.
    if (bytes.size() > Pictures::maxBytes || !path)
        throw OrbrinError::invalid();
    const auto bucket = m_backend.supabase().storage().from(QLatin1String(Pictures::bucket));
    Supabase::FileOptions options;
    // One year in seconds: 365 * 86400. Such long caching suits a path made with a new UUID for
    // each upload.
    options.cacheControl = QStringLiteral("31536000");
    options.contentType = mimeType;
    // An existing file at the path makes the upload fail instead of being overwritten.
    options.upsert = false;
    co_await bucket.upload(*path, std::move(bytes), options);

    // C++ does not allow `co_await` inside a catch handler, so the exception is kept here and the
    // cleanup runs after the block.
    std::exception_ptr failure;
    try {
        QJsonObject columns {{"avatar_path", *path}};
        co_await updateProfileRow(userId, std::move(columns));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // No row points at the new file after a failed update, so it is removed before the
        // original error goes on to the caller.
        co_await removeQuietly(m_backend, *path);
        std::rethrow_exception(failure);
    }
    // Reached only once the row names the new picture. The comparison keeps the file just stored
    // from being deleted, and `isOwn` must accept the old path before it is removed.
    if (currentPath && *currentPath != *path && Pictures::isOwn(*currentPath, userId))
        co_await removeQuietly(m_backend, *currentPath);
    co_return *path;
}

QCoro::Task<> AccountRepository::removeAvatar(QString userId, std::optional<QString> currentPath) const
{
    QJsonObject columns {{"avatar_path", QJsonValue(QJsonValue::Null)}};
    // The row is cleared first: if this throws, the file still exists and the stored path still
    // leads to it.
    co_await updateProfileRow(userId, std::move(columns));
    if (currentPath && Pictures::isOwn(*currentPath, userId))
        co_await removeQuietly(m_backend, *currentPath);
}

QCoro::Task<AccountRepository::NotificationRow> AccountRepository::notificationRow(QString userId) const
{
    auto query = m_backend.supabase().from(QStringLiteral("profiles"));
    query.select(QStringLiteral("notification_prefs, email_digest")).eq(QStringLiteral("id"), userId).limit(1);
    const auto response = co_await query.execute();
    const QJsonArray rows = response.json().array();
    if (rows.isEmpty())
        throw OrbrinError::notFound();
    const QJsonObject row = rows.first().toObject();
    NotificationRow result;
    const QJsonValue prefs = row.value(QLatin1String("notification_prefs"));
    // A null and a missing column both leave the preferences unset.
    if (!prefs.isNull() && !prefs.isUndefined())
        result.notificationPrefs = JSONValue::fromQJsonValue(prefs);
    const QJsonValue digest = row.value(QLatin1String("email_digest"));
    // Anything but a boolean leaves the digest unset, which `notificationSettings` reads as false.
    if (digest.isBool())
        result.emailDigest = digest.toBool();
    co_return result;
}

QCoro::Task<NotificationSettings> AccountRepository::notificationSettings(QString userId) const
{
    const auto row = co_await notificationRow(std::move(userId));
    co_return NotificationSettings::fromStored(row.notificationPrefs, row.emailDigest.value_or(false));
}

QCoro::Task<> AccountRepository::saveNotificationSettings(QString userId, NotificationSettings settings) const
{
    // The stored preferences are needed as the base of the merge. A missing row throws `notFound`
    // here, before anything is written.
    const auto row = co_await notificationRow(userId);
    const JSONValue merged(settings.stored(row.notificationPrefs));
    // The two e-mail columns come from the same matrix as the preferences and share one update, so
    // they change together.
    QJsonObject columns {
        {"email_digest", settings.matrix.digestEmail()},
        {"email_activity", settings.matrix.anyActivityEmail()},
        {"notification_prefs", merged.toQJsonValue()},
    };
    co_await updateProfileRow(std::move(userId), std::move(columns));
}

QCoro::Task<QHash<QString, int>> AccountRepository::memberCounts(QStringList orgIds) const
{
    QHash<QString, int> counts;
    if (orgIds.isEmpty())
        co_return counts;
    auto query = m_backend.supabase().from(QStringLiteral("org_members"));
    query.select(QStringLiteral("org_id"))
        .in(QStringLiteral("org_id"), orgIds)
        .eq(QStringLiteral("status"), QStringLiteral("active"))
        .limit(5000);
    const auto response = co_await query.execute();
    const auto rows = JSONCodec::decode<QList<MemberRow>>(response.body, JSONCodec::KeyStyle::snakeCase);
    // The first row of an organisation creates its entry at 0 before adding: rows A, A, B give A 2
    // and B 1.
    for (const MemberRow& row : rows)
        ++counts[row.orgId];
    co_return counts;
}
