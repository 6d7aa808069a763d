/*
 * Keeps a draft of the profile apart from the session's account and carries values between the
 * two. revert() fills the draft from the account, hasChanges() compares them, and save() sends the
 * draft and writes it into the account once the repository has accepted it. The picture is not
 * part of the draft: uploading and removing it go straight to the repository under a busy flag of
 * their own. After each wait the coroutines check the shared m_alive flag before they touch a
 * member.
 */
#include "OrbrinKit/Profile/ProfileModel.h"

#include "OrbrinCore/API/Backend.h"
#include "OrbrinCore/Base/Text.h"
#include "OrbrinCore/Identity/IdentityColors.h"
#include "OrbrinCore/Identity/Pictures.h"
#include "OrbrinKit/Session/SessionModel.h"

namespace {

std::optional<QString> noneIfEmpty(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

} // namespace

ProfileModel::ProfileModel(SessionModel* session, QObject* parent) : QObject(parent), m_session(session)
{
    revert();
}

ProfileModel::~ProfileModel()
{
    *m_alive = false;
}

void ProfileModel::revert()
{
    // Points into the session's own account, so that account must not be replaced while the fields
    // below are being copied.
    const auto* account = m_session && m_session->account() ? &*m_session->account() : nullptr;
    if (!account) {
        set(m_fullName, QString());
        set(m_jobTitle, QString());
        set(m_salutation, QString());
        set(m_avatarColor, QStringLiteral("neutral"));
        return;
    }
    const Profile& p = account->profile;
    set(m_fullName, p.fullName.value_or(QString()));
    set(m_jobTitle, p.jobTitle.value_or(QString()));
    set(m_salutation, p.salutation.value_or(QString()));
    set(m_avatarColor, IdentityColors::normalized(p.avatarColor));
}

ProfileInput ProfileModel::input() const
{
    return {m_fullName, m_jobTitle, m_salutation, m_avatarColor};
}

std::optional<QString> ProfileModel::email() const
{
    if (!m_session || !m_session->account())
        return std::nullopt;
    return m_session->account()->email;
}

std::optional<QUrl> ProfileModel::pictureURL() const
{
    if (!m_session || !m_session->account())
        return std::nullopt;
    return Pictures::url(m_session->account()->profile.avatarPath, m_session->backend()->config().supabaseURL);
}

bool ProfileModel::hasChanges() const
{
    if (!m_session || !m_session->account())
        return false;
    const Profile& p = m_session->account()->profile;
    // Texts are compared trimmed, and a missing value equals an empty one: a draft of "Ann "
    // against a stored "Ann" is no change, nor is a blank job title against none.
    return Text::trimmed(m_fullName) != p.fullName.value_or(QString())
        || Text::trimmed(m_jobTitle) != p.jobTitle.value_or(QString())
        || Text::trimmed(m_salutation) != p.salutation.value_or(QString()) || m_avatarColor != p.avatarColor;
}

bool ProfileModel::canSave() const
{
    return hasChanges() && input().isValid() && !m_saving;
}

QString ProfileModel::firstName() const
{
    const QStringList words = Text::words(Text::trimmed(m_fullName));
    return words.isEmpty() ? QString() : words.first();
}

QCoro::Task<> ProfileModel::save()
{
    const auto alive = m_alive;
    // Checks again what canSave() checks, since a caller may come here without asking it. A second
    // call during a save returns without sending.
    if (!m_session || !m_session->account() || !hasChanges() || !input().isValid() || m_saving)
        co_return;
    set(m_saving, true);
    // A snapshot, because the setters stay usable during the request. The account then receives
    // what was sent, not what has been typed since.
    const ProfileInput sent = input();
    const QString userId = m_session->account()->userId;
    std::exception_ptr failure;
    try {
        const AccountRepository repository(*m_session->backend());
        co_await repository.updateProfile(userId, sent);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!*alive)
        co_return;
    if (failure) {
        setError(OrbrinError::from(failure));
        set(m_saving, false);
        co_return;
    }
    if (m_session && m_session->account()) {
        // Copies the account anew after the wait, so changes made to its other fields in the
        // meantime, such as the accent, are kept.
        Account account = *m_session->account();
        account.profile.fullName = Text::trimmed(sent.fullName);
        // The name stays a text even when empty, while these two become none: a job title of two
        // spaces ends up as none.
        account.profile.jobTitle = noneIfEmpty(Text::trimmed(sent.jobTitle));
        account.profile.salutation = noneIfEmpty(Text::trimmed(sent.salutation));
        account.profile.avatarColor = sent.avatarColor;
        m_session->setAccount(std::move(account));
    }
    set(m_fullName, Text::trimmed(sent.fullName));
    set(m_jobTitle, Text::trimmed(sent.jobTitle));
    set(m_salutation, Text::trimmed(sent.salutation));
    set(m_saved, m_saved + 1);
    set(m_saving, false);
}

QCoro::Task<> ProfileModel::uploadPicture(QByteArray bytes, QString mimeType)
{
    const auto alive = m_alive;
    // Uploading and removing share this flag, so neither can start while the other is running.
    if (!m_session || !m_session->account() || m_pictureBusy)
        co_return;
    set(m_pictureBusy, true);
    // A copy, so the user id and the old picture path stay the same throughout the request,
    // whatever happens to the session.
    const Account account = *m_session->account();
    std::optional<QString> path;
    std::exception_ptr failure;
    try {
        const AccountRepository repository(*m_session->backend());
        path = co_await repository.uploadAvatar(account.userId, std::move(bytes), mimeType, account.profile.avatarPath);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!*alive)
        co_return;
    if (failure) {
        setError(OrbrinError::from(failure));
    } else {
        if (m_session && m_session->account()) {
            Account current = *m_session->account();
            // Only the path is replaced, in a fresh copy of the account, which keeps other changes
            // made during the upload.
            current.profile.avatarPath = path;
            m_session->setAccount(std::move(current));
        }
        set(m_saved, m_saved + 1);
    }
    set(m_pictureBusy, false);
}

QCoro::Task<> ProfileModel::removePicture()
{
    const auto alive = m_alive;
    if (!m_session || !m_session->account() || m_pictureBusy)
        co_return;
    set(m_pictureBusy, true);
    const Account account = *m_session->account();
    std::exception_ptr failure;
    try {
        const AccountRepository repository(*m_session->backend());
        co_await repository.removeAvatar(account.userId, account.profile.avatarPath);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!*alive)
        co_return;
    if (failure) {
        setError(OrbrinError::from(failure));
    } else if (m_session && m_session->account()) {
        // A removal shows in the account alone; unlike an upload it does not raise m_saved.
        Account current = *m_session->account();
        current.profile.avatarPath.reset();
        m_session->setAccount(std::move(current));
    }
    set(m_pictureBusy, false);
}
