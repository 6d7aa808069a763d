/*
 * Holds two presets that fill a ClientOptions from the caller's address, key and store; the client
 * constructor reads the result.
 */
#include "SupabaseClient/ClientOptions.h"

namespace Supabase {

// Leaves storageKey empty, so the client derives it from the host. Clock and network stay null,
// which selects the system clock and a manager owned by the client.
ClientOptions mainClientOptions(QUrl url, QString key, std::shared_ptr<SessionStorage> storage, QUrl authCallbackURL)
{
    ClientOptions options;
    options.url = std::move(url);
    options.key = std::move(key);
    options.sessionStorage = std::move(storage);
    options.redirectTo = std::move(authCallbackURL);
    options.pkce = true;
    options.autoRefreshToken = true;
    options.emitInitialSession = true;
    options.headers.append(std::pair<QByteArray, QByteArray>("x-client-info", "orbrin-ios/1.0"));
    options.realtime.heartbeatInterval = std::chrono::seconds(25);
    options.realtime.reconnectDelay = std::chrono::seconds(7);
    options.realtime.timeout = std::chrono::seconds(10);
    options.realtime.maxRetryAttempts = 5;
    options.realtime.disconnectAfterLastChannel = std::chrono::seconds(50);
    return options;
}

ClientOptions passwordCheckClientOptions(QUrl url, QString key, std::shared_ptr<SessionStorage> memoryStorage)
{
    ClientOptions options;
    options.url = std::move(url);
    options.key = std::move(key);
    options.sessionStorage = std::move(memoryStorage);
    // A fixed key without the "sb-" prefix cannot match a default key, so this session never
    // replaces one stored under such a key.
    options.storageKey = QStringLiteral("orbrin.password-check");
    options.redirectTo = std::nullopt;
    options.pkce = true;
    options.autoRefreshToken = false;
    options.emitInitialSession = false;
    return options;
}

} // namespace Supabase
