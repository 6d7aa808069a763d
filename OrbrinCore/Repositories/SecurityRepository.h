#pragma once

// Account security of the signed-in person: password age, authenticator
// factors, signed-in devices, password change, factor enrolment and removal.

#include "OrbrinCore/Base/Instant.h"
#include "OrbrinCore/Base/OrbrinException.h"
#include "OrbrinCore/Identity/SessionDevice.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class Backend;

namespace PasswordChange {
enum class Problem { wrongPassword, tooShort, tooLong, needsMix, differ, samePassword, weakPassword, failed };
// The device-side rules of a new password, in order; none when it passes.
std::optional<Problem> check(const QString& newPassword, const QString& confirm);
} // namespace PasswordChange

class SecurityRepository {
public:
    struct Factor {
        QString id;
        std::optional<QString> name;
        std::optional<Instant> createdAt;
        bool operator==(const Factor&) const = default;
    };
    struct DeviceSession {
        QString id;
        std::optional<Instant> createdAt;
        std::optional<Instant> lastSeenAt;
        SessionDevice device = SessionDevice::unknown;
        std::optional<QString> ip;
        bool current = false;
        bool operator==(const DeviceSession&) const = default;
    };
    struct Overview {
        std::optional<Instant> passwordChangedAt;
        bool hasPassword = true;
        QList<Factor> factors;
        std::optional<QList<DeviceSession>> sessions;
        bool operator==(const Overview&) const = default;
    };
    struct Enrollment {
        QString factorId;
        QString secret;
        QString uri;
        bool operator==(const Enrollment&) const = default;
    };

    using PasswordProblem = PasswordChange::Problem;
    enum class EnrollProblem { tooMany, failed };
    enum class RemoveProblem { requiredByOrg, codeWrong, failed };

    // The thrown forms of the problems.
    template <class P>
    struct Failure : OrbrinException {
        explicit Failure(P p) : OrbrinException(QStringLiteral("security problem")), problem(p) { }
        P problem;
    };

    explicit SecurityRepository(const Backend& backend) : m_backend(backend) { }

    // Fails only when the factors cannot be listed.
    QCoro::Task<Overview> overview(QString userId) const;
    // Throws Failure<PasswordProblem>.
    QCoro::Task<> changePassword(QString email, QString current, QString newPassword, QString confirm) const;
    QCoro::Task<> endSession(QString id) const;
    QCoro::Task<> signOutOtherSessions() const;
    // Throws Failure<EnrollProblem>.
    QCoro::Task<Enrollment> enroll(QString label, QDateTime at) const;
    QCoro::Task<> verify(QString factorId, QString code) const;
    QCoro::Task<> discardPending(QString factorId) const;
    // Throws Failure<RemoveProblem>.
    QCoro::Task<> removeFactor(QString id, QString code, QStringList adminOrgIds) const;
    // Never fails.
    QCoro::Task<bool> requiresTwoFactor(QStringList orgIds) const;

    // The friendly name of a new factor: label, " · " and the UTC minute.
    static QString factorName(const QString& label, const QDateTime& at);

private:
    const Backend& m_backend;
};
