/*
 * Declares the draft that views edit through one-line setters, together with the coroutines that
 * send it. Draft fields, busy flags, the success counter and the error are all written through the
 * private set(), so a single changed() signal covers them.
 */
#pragma once

// The person's own profile settings: an editable draft of name, job title,
// salutation and avatar colour, saved to their "profiles" row, and their
// picture. Successes are written into the session's account, which the views
// observe. Main thread only; changed() fires only on a real change.

#include "OrbrinCore/API/OrbrinError.h"
#include "OrbrinCore/Repositories/AccountRepository.h"

#include <QByteArray>
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

class SessionModel;

class ProfileModel final : public QObject {
    Q_OBJECT
public:
    explicit ProfileModel(SessionModel* session, QObject* parent = nullptr);
    ~ProfileModel() override;

    const QString& fullName() const { return m_fullName; }
    const QString& jobTitle() const { return m_jobTitle; }
    const QString& salutation() const { return m_salutation; }
    const QString& avatarColor() const { return m_avatarColor; }
    bool saving() const { return m_saving; }
    bool pictureBusy() const { return m_pictureBusy; }
    // Grows by one with each successful save or picture upload, so a repeated success can be
    // noticed too.
    int saved() const { return m_saved; }
    const std::optional<OrbrinError>& error() const { return m_error; }

    void setFullName(const QString& text) { set(m_fullName, text); }
    void setJobTitle(const QString& text) { set(m_jobTitle, text); }
    void setSalutation(const QString& text) { set(m_salutation, text); }
    void setAvatarColor(const QString& name) { set(m_avatarColor, name); }
    void setError(std::optional<OrbrinError> error) { set(m_error, std::move(error)); }

    // The draft as typed, untrimmed.
    ProfileInput input() const;
    std::optional<QString> email() const;
    std::optional<QUrl> pictureURL() const;
    bool hasPicture() const { return pictureURL().has_value(); }
    bool hasChanges() const;
    bool canSave() const;
    QString firstName() const;

    QCoro::Task<> save();
    // The draft does not follow the session by itself; call this to refill it after the account
    // has changed, which discards unsaved edits.
    void revert();
    QCoro::Task<> uploadPicture(QByteArray bytes, QString mimeType);
    QCoro::Task<> removePicture();

signals:
    void changed();

private:
    // T is deduced from both arguments, so their types must match exactly: an optional member
    // needs an optional value.
    template <class T>
    void set(T& member, T value)
    {
        if (member == value)
            return;
        member = std::move(value);
        emit changed();
    }

    // Turns null when the session is destroyed, so it is checked before each use and again after a
    // wait.
    QPointer<SessionModel> m_session;
    QString m_fullName;
    QString m_jobTitle;
    QString m_salutation;
    QString m_avatarColor = QStringLiteral("neutral");
    bool m_saving = false;
    bool m_pictureBusy = false;
    int m_saved = 0;
    std::optional<OrbrinError> m_error;
    // Shared with running coroutines, which hold a copy and read false once the model is
    // destroyed.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
