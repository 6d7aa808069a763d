#pragma once

#include "SupabaseClient/Auth/SessionStorage.h"
#include "SupabaseClient/Realtime/RealtimeTypes.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <chrono>
#include <memory>
#include <optional>
#include <utility>

class QNetworkAccessManager;

namespace Supabase {

class Clock;

struct ClientOptions {
    QUrl url;                                          // the project's address
    QString key;                                       // the public client key
    std::shared_ptr<SessionStorage> sessionStorage;    // required
    // Key of the session in the store; empty: "sb-<first label of the host>-auth-token".
    QString storageKey;
    // Default redirect of the e-mail flows (sign-up, link or code).
    std::optional<QUrl> redirectTo;
    bool pkce = true;
    bool autoRefreshToken = true;
    // The stored session is reported as the first auth event.
    bool emitInitialSession = true;
    // Sent with every request of every service.
    QList<std::pair<QByteArray, QByteArray>> headers;
    QString schema = QStringLiteral("public");
    Clock* clock = nullptr;                            // null: Clock::system()
    QNetworkAccessManager* network = nullptr;          // null: the client makes its own
    std::chrono::milliseconds requestTimeout { std::chrono::seconds(60) };
    // The realtime client (built on the first use of Client::realtime()).
    RealtimeClientOptions realtime;
    // Its WebSocket address; empty: the project's (RealtimeClient::realtimeURL).
    QUrl realtimeURL;
};

// The signed-in client of the application: PKCE, automatic refresh, the
// stored session as first event, and the "x-client-info" header; realtime
// with heartbeats every 25 s, reconnects 7 s apart (at most 5), a 10 s
// time-out and a disconnect 50 s after the last channel is removed (it sends
// no extra headers, connects on the first subscription and closes when the
// session is lost).
ClientOptions mainClientOptions(QUrl url, QString key, std::shared_ptr<SessionStorage> storage, QUrl authCallbackURL);

// The throwaway client that re-checks a password: its own (memory) store under
// "orbrin.password-check", no redirect, PKCE, no refresh, no initial event, no
// extra headers. It has no use for realtime.
ClientOptions passwordCheckClientOptions(QUrl url, QString key, std::shared_ptr<SessionStorage> memoryStorage);

} // namespace Supabase
