#pragma once

#include "OrbrinCore/API/MobileAPI.h"
#include "OrbrinCore/Config/OrbrinConfig.h"
#include "SupabaseClient/Cancellation.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace Supabase {
class Client;
class Clock;
class SessionStorage;
} // namespace Supabase

// The two roads to the servers: the hosted-backend client and the own API.
// Built once at start and shared by every repository.
class Backend {
public:
    struct PersonName {
        QString name;
        QString color;
        bool operator==(const PersonName&) const = default;
    };

    // Without a network manager or clock the shared ones of the process are used.
    Backend(OrbrinConfig config, std::shared_ptr<Supabase::SessionStorage> store,
            QNetworkAccessManager* network = nullptr, Supabase::Clock* clock = nullptr);
    ~Backend();
    Backend(const Backend&) = delete;
    Backend& operator=(const Backend&) = delete;

    const OrbrinConfig& config() const { return m_config; }
    Supabase::Client& supabase() const { return *m_supabase; }
    const MobileAPI& api() const { return *m_api; }

    // The access token of the current session, renewed when it has expired;
    // fails with Supabase::SessionMissing when nobody is signed in.
    QCoro::Task<QString> accessToken(Supabase::CancelToken token = {}) const;
    bool hasSession() const;
    // The held session's user id in lower case, or none.
    std::optional<QString> currentUserId() const;
    // Whether the object is gone after asking the bucket to remove it.
    QCoro::Task<bool> removeFile(QString bucket, QString path, Supabase::CancelToken token = {}) const;
    // Names and colours of people by user id; never fails (empty on any failure).
    QCoro::Task<QHash<QString, PersonName>> peopleNames(QList<QString> ids, Supabase::CancelToken token = {}) const;

private:
    OrbrinConfig m_config;
    std::unique_ptr<Supabase::Client> m_supabase;
    std::unique_ptr<MobileAPI> m_api;
};
