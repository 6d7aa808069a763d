#pragma once

// The client of one hosted-backend project: auth, tables and procedures
// (REST), storage and realtime channels, sharing one network manager, one
// clock and the signed-in session.
//
//     Supabase::Client client(Supabase::mainClientOptions(url, key, store, callback));
//     co_await client.auth().signInWithPassword(email, password);
//     auto rows = co_await client.from("tasks").select("id").eq("org_id", org).execute();
//     auto names = co_await client.rpc("people_names", {{"p_ids", ids}}).execute();
//     co_await client.storage().from("avatars").upload(path, bytes, options);
//     auto channel = client.realtime().channel("doc:" + id, channelOptions);
//
// The client and everything it hands out live on the thread that made it.
// Every call takes an optional Supabase::CancelToken.

#include "SupabaseClient/Auth/AuthClient.h"
#include "SupabaseClient/ClientOptions.h"
#include "SupabaseClient/Postgrest/QueryBuilder.h"
#include "SupabaseClient/Realtime/RealtimeClient.h"
#include "SupabaseClient/Storage/StorageClient.h"

#include <QJsonObject>
#include <QObject>

#include <memory>

class QNetworkAccessManager;

namespace Supabase {

class Client : public QObject {
    Q_OBJECT
public:
    explicit Client(ClientOptions options, QObject* parent = nullptr);
    ~Client() override;

    AuthClient& auth() { return *m_auth; }
    const AuthClient& auth() const { return *m_auth; }

    // A table (or view) of the REST service.
    QueryBuilder from(const QString& table) const;
    // A remote procedure; its parameters go as one JSON object. Filters,
    // order and range of the builder apply to its rows.
    QueryBuilder rpc(const QString& name, const QJsonObject& params = {}) const;

    StorageClient storage() const { return StorageClient(m_rest); }

    // The realtime client, built on first use from the project address and
    // key (or options().realtimeURL), options().realtime and the shared clock.
    // It carries the held session's access token, follows every change of it,
    // and disconnects when the session is lost.
    RealtimeClient& realtime();

    const ClientOptions& options() const { return m_options; }
    QNetworkAccessManager* network() const { return m_context.transport.network; }
    Clock* clock() const { return m_context.transport.clock; }
    // What every service of this client shares (address, key, headers, transport).
    const Internal::Context& context() const { return m_context; }

private:
    ClientOptions m_options;
    QNetworkAccessManager* m_ownNetwork = nullptr;
    Internal::Context m_context;
    AuthClient* m_auth = nullptr;
    std::shared_ptr<const Internal::RestContext> m_rest;
    std::unique_ptr<RealtimeClient> m_realtime;
};

// "sb-<first label of the host>-auth-token", the default key of the session.
QString defaultStorageKey(const QUrl& url);

} // namespace Supabase
