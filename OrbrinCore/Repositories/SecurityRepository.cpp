/*
 * Reads the security state of an account and changes its password, sessions and authenticator
 * factors through the Supabase auth client, two database functions and two tables. The password
 * change and the factor removal check their input on the device first, then call the server, and
 * may end with a follow-up call whose failure is ignored. Failed steps are often noted in a flag
 * or an optional and thrown after the try block, because a catch-all handler would swallow a throw
 * made inside it. The repository holds only a reference to the backend, so both must outlive a
 * running coroutine.
 */
#include "OrbrinCore/Repositories/SecurityRepository.h"

#include "OrbrinCore/API/Backend.h"
#include "OrbrinCore/API/OrbrinError.h"
#include "OrbrinCore/Base/Timestamp.h"
#include "OrbrinCore/Rules/SignInRules.h"
#include "OrbrinCore/Session/MemorySessionStorage.h"
#include "SupabaseClient/Client.h"
#include "SupabaseClient/Errors.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <memory>

namespace {

// Gives none for a missing key, a null or a value of another type; an empty string is kept as a
// value.
std::optional<QString> text(const QJsonObject& row, const char* key)
{
    const QJsonValue value = row.value(QLatin1String(key));
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

std::optional<Instant> instant(const QJsonObject& row, const char* key)
{
    return Timestamp::parse(text(row, key));
}

} // namespace

namespace PasswordChange {

// Returns the first broken rule only, so a password that is both too short and without a digit
// gives tooShort. The other problems of the enum arise in changePassword, from the answers of the
// server.
std::optional<Problem> check(const QString& newPassword, const QString& confirm)
{
    const auto rules = PasswordRules::check(newPassword);
    if (!rules.longEnough)
        return Problem::tooShort;
    if (!rules.notTooLong)
        return Problem::tooLong;
    if (!rules.hasLetter || !rules.hasDigit)
        return Problem::needsMix;
    // Both sides are brought to the composed form, so an "é" typed as one character equals an "e"
    // followed by a combining accent.
    if (newPassword.normalized(QString::NormalizationForm_C) != confirm.normalized(QString::NormalizationForm_C))
        return Problem::differ;
    return std::nullopt;
}

} // namespace PasswordChange

QString SecurityRepository::factorName(const QString& label, const QDateTime& at)
{
    // The first 16 characters reach down to the minute: "2025-03-04T09:30:00Z" is cut to
    // "2025-03-04T09:30" and then reads "2025-03-04 09:30".
    QString minute = Timestamp::format(Instant::fromDateTime(at)).left(16);
    minute.replace(QLatin1Char('T'), QLatin1Char(' '));
    return label + QStringLiteral(" · ") + minute;
}

QCoro::Task<SecurityRepository::Overview> SecurityRepository::overview(QString userId) const
{
    auto& auth = m_backend.supabase().auth();
    // This call stands outside any try, so its failure ends the whole overview. The later calls
    // catch their own failures and leave their field at a fallback.
    const auto factors = co_await auth.listFactors();
    Overview result;
    for (const auto& factor : factors.totp) {
        result.factors.push_back({factor.id,
                                  factor.friendlyName.isEmpty() ? std::nullopt : std::optional(factor.friendlyName),
                                  Timestamp::parse(factor.createdAt)});
    }

    QList<Supabase::Identity> identities;
    try {
        identities = co_await auth.userIdentities();
    } catch (...) {
    }
    // An empty list, which is also what a failed call leaves, counts as having a password;
    // otherwise an identity of the provider "email" must be present.
    result.hasPassword = identities.isEmpty()
        || std::any_of(identities.begin(), identities.end(),
                       [](const Supabase::Identity& i) { return i.provider == QLatin1String("email"); });

    std::optional<QString> currentId;
    try {
        const auto session = co_await auth.session();
        // The session id comes from the access token and is compared with the rows below; without
        // it no row is marked as current.
        currentId = Supabase::sessionIdClaim(session.accessToken);
    } catch (...) {
    }

    try {
        auto sessions = m_backend.supabase().rpc(QStringLiteral("my_sessions"));
        const auto answer = co_await sessions.execute();
        QList<DeviceSession> list;
        for (const QJsonValue& value : answer.json().array()) {
            const QJsonObject row = value.toObject();
            const auto id = text(row, "id");
            // One row without an id discards the whole list: it reaches the result only after the
            // sort, so sessions stays none instead of being partial.
            if (!id)
                throw OrbrinError::invalid();
            list.push_back({*id, instant(row, "created_at"), instant(row, "last_seen_at"),
                            SessionDevices::fromUserAgent(text(row, "user_agent")), text(row, "ip"),
                            currentId && *currentId == *id});
        }
        std::stable_sort(list.begin(), list.end(), [](const DeviceSession& a, const DeviceSession& b) {
            if (a.current != b.current)
                return a.current;
            // A session without a last-seen time gets a value far in the past and so lands behind
            // the dated ones. The stable sort keeps the server's order among equals.
            return a.lastSeenAt.value_or(Instant {-1e18}) > b.lastSeenAt.value_or(Instant {-1e18});
        });
        result.sessions = std::move(list);
    } catch (...) {
    }

    try {
        auto query = m_backend.supabase().from(QStringLiteral("profiles"));
        query.select(QStringLiteral("password_changed_at")).eq(QStringLiteral("id"), userId).limit(1);
        const auto answer = co_await query.execute();
        const QJsonArray rows = answer.json().array();
        if (!rows.isEmpty())
            result.passwordChangedAt = instant(rows.first().toObject(), "password_changed_at");
    } catch (...) {
    }
    co_return result;
}

// Proves the current password, sets the new one with the signed-in client, then signs out the
// other sessions. Signing them out before the update would end them even when the server refuses
// the new password.
QCoro::Task<> SecurityRepository::changePassword(QString email, QString current, QString newPassword,
                                                 QString confirm) const
{
    using P = PasswordProblem;
    if (const auto problem = PasswordChange::check(newPassword, confirm))
        throw Failure<P>(*problem);

    // The current password is checked on a client of its own, so the
    // signed-in session takes no part.
    auto options = Supabase::passwordCheckClientOptions(m_backend.config().supabaseURL,
                                                        m_backend.config().supabaseAnonKey,
                                                        std::make_shared<MemorySessionStorage>());
    options.network = m_backend.supabase().network();
    options.clock = m_backend.supabase().clock();
    auto check = std::make_unique<Supabase::Client>(std::move(options));
    bool confirmed = false;
    try {
        co_await check->auth().signInWithPassword(email, current);
        confirmed = true;
    } catch (...) {
    }
    // Whatever made the sign-in fail, the caller gets wrongPassword, and the stored password has
    // not been touched.
    if (!confirmed)
        throw Failure<P>(P::wrongPassword);
    // The check opened a session of its own; the local scope ends just that one. The password is
    // already confirmed, so a failure does not stop the change.
    try {
        co_await check->auth().signOut(Supabase::SignOutScope::local);
    } catch (...) {
    }

    std::optional<P> problem;
    try {
        Supabase::UserAttributes attributes;
        attributes.password = newPassword;
        co_await m_backend.supabase().auth().updateUser(std::move(attributes));
    } catch (const Supabase::AuthError& error) {
        // The two codes for a refused new password get their own problem; other auth errors, like
        // failures of another type, become failed.
        problem = error.code() == QLatin1String("same_password") ? P::samePassword
            : error.code() == QLatin1String("weak_password")     ? P::weakPassword
                                                                 : P::failed;
    } catch (...) {
        problem = P::failed;
    }
    if (problem)
        throw Failure<P>(*problem);
    // The new password is in force by now, so a failure here is not passed on. The others scope
    // leaves the present session signed in.
    try {
        co_await m_backend.supabase().auth().signOut(Supabase::SignOutScope::others);
    } catch (...) {
    }
}

QCoro::Task<> SecurityRepository::endSession(QString id) const
{
    auto call = m_backend.supabase().rpc(QStringLiteral("end_my_session"), QJsonObject {{"p_session", id}});
    const auto answer = co_await call.execute();
    // The function answers with a bare value, so the body is wrapped into an array to parse as a
    // document: "true" becomes "[true]". An empty body gives an empty array, whose first value is
    // undefined and ends as notFound.
    const QJsonValue value = QJsonDocument::fromJson(QByteArray("[") + answer.body + "]").array().first();
    if (!value.isBool() || !value.toBool())
        throw OrbrinError::notFound();
}

QCoro::Task<> SecurityRepository::signOutOtherSessions() const
{
    co_await m_backend.supabase().auth().signOut(Supabase::SignOutScope::others);
}

QCoro::Task<SecurityRepository::Enrollment> SecurityRepository::enroll(QString label, QDateTime at) const
{
    using P = EnrollProblem;
    auto& auth = m_backend.supabase().auth();
    std::optional<Supabase::FactorList> factors;
    try {
        factors = co_await auth.listFactors();
    } catch (...) {
    }
    if (!factors)
        throw Failure<P>(P::failed);
    int verified = 0;
    // Counts the verified authenticator factors and removes the unverified ones that an unfinished
    // enrolment left behind. A failed removal does not stop the new enrolment.
    for (const auto& factor : factors->all) {
        if (factor.factorType != QLatin1String("totp"))
            continue;
        if (factor.isVerified()) {
            ++verified;
            continue;
        }
        try {
            co_await auth.unenroll(factor.id);
        } catch (...) {
        }
    }
    // Four verified factors still allow a fifth; five give tooMany.
    if (verified > 4)
        throw Failure<P>(P::tooMany);
    std::optional<Enrollment> made;
    try {
        const auto enrolled = co_await auth.enrollTotp(QStringLiteral("ORBRIN"), factorName(label, at));
        // An answer lacking the id, the secret or the URI ends as failed, so the caller gets a
        // complete enrolment or none.
        if (!enrolled.id.isEmpty() && !enrolled.secret.isEmpty() && !enrolled.uri.isEmpty())
            made = Enrollment {enrolled.id, enrolled.secret, enrolled.uri};
    } catch (...) {
    }
    if (!made)
        throw Failure<P>(P::failed);
    co_return *made;
}

QCoro::Task<> SecurityRepository::verify(QString factorId, QString code) const
{
    // An incomplete code fails here without a request. Errors of the challenge itself reach the
    // caller unchanged.
    const QString cleaned = OneTimeCode::clean(code);
    if (!OneTimeCode::isComplete(cleaned))
        throw OrbrinError::invalid();
    co_await m_backend.supabase().auth().challengeAndVerify(factorId, cleaned);
}

QCoro::Task<> SecurityRepository::discardPending(QString factorId) const
{
    auto& auth = m_backend.supabase().auth();
    const auto factors = co_await auth.listFactors();
    // Acts only on an unverified factor, so a call after a successful verify removes nothing, and
    // neither does an unknown id.
    for (const auto& factor : factors.all)
        if (factor.id == factorId && !factor.isVerified())
            co_await auth.unenroll(factorId);
}

QCoro::Task<> SecurityRepository::removeFactor(QString id, QString code, QStringList adminOrgIds) const
{
    using P = RemoveProblem;
    const QString cleaned = OneTimeCode::clean(code);
    if (!OneTimeCode::isComplete(cleaned))
        throw Failure<P>(P::codeWrong);
    auto& auth = m_backend.supabase().auth();
    std::optional<Supabase::FactorList> factors;
    try {
        factors = co_await auth.listFactors();
    } catch (...) {
    }
    if (!factors || std::none_of(factors->totp.begin(), factors->totp.end(),
                                 [&](const Supabase::Factor& f) { return f.id == id; }))
        throw Failure<P>(P::failed);
    // The id is known to be in the list here, so fewer than two entries means that it is the only
    // one.
    const bool last = factors->totp.size() < 2;
    if (last) {
        const bool required = co_await requiresTwoFactor(adminOrgIds);
        if (required)
            throw Failure<P>(P::requiredByOrg);
    }
    bool verified = false;
    try {
        // Supabase lets a verified factor be removed only by a session of level aal2, which a
        // successful challenge grants, so this must come before the removal.
        co_await auth.challengeAndVerify(id, cleaned);
        verified = true;
    } catch (...) {
    }
    if (!verified)
        throw Failure<P>(P::codeWrong);
    bool removed = false;
    try {
        co_await auth.unenroll(id);
        removed = true;
    } catch (...) {
    }
    if (!removed)
        throw Failure<P>(P::failed);
    // With the last factor gone, a refresh fetches tokens that match the new state. The removal
    // already stands, so a failure here is ignored.
    if (last) {
        try {
            co_await auth.refreshSession();
        } catch (...) {
        }
    }
}

QCoro::Task<bool> SecurityRepository::requiresTwoFactor(QStringList orgIds) const
{
    // An empty list is answered without a query.
    orgIds.removeDuplicates();
    if (orgIds.isEmpty())
        co_return false;
    try {
        auto query = m_backend.supabase().from(QStringLiteral("organizations"));
        query.select(QStringLiteral("id, require_mfa")).in(QStringLiteral("id"), orgIds);
        const auto answer = co_await query.execute();
        // One organisation that requires it settles the answer; a missing or non-boolean value
        // counts as false.
        for (const QJsonValue& row : answer.json().array())
            if (row.toObject().value(QLatin1String("require_mfa")).toBool(false))
                co_return true;
    } catch (...) {
    }
    co_return false;
}
