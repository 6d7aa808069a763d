/*
 * Builds a Backend that starts out signed in, for tests that talk to a local TestHttpServer. A
 * session is written to an in-memory store, the Backend is then created over that store, and the
 * function waits for the auth client before handing it back. The order matters, since the session
 * must already be stored when the client looks for it.
 */
#pragma once

// A Backend whose hosted backend and own API are a local test server, with a
// session already stored, so calls carry a bearer token.

#include "OrbrinCore/API/Backend.h"
#include "OrbrinCore/Session/MemorySessionStorage.h"
#include "SupabaseClient/Auth/AuthClient.h"
#include "SupabaseClient/Client.h"
#include "tests/support/RunTask.h"
#include "tests/support/TestHttpServer.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QNetworkAccessManager>

#include <memory>

namespace TestSupport {

inline std::shared_ptr<Backend> signedInBackend(const TestHttpServer& server, QNetworkAccessManager* network,
                                                const QString& accessToken = QStringLiteral("test-access-token"))
{
    const QUrl url = server.url();
    auto store = std::make_shared<MemorySessionStorage>();
    Supabase::Session session;
    session.accessToken = accessToken;
    session.refreshToken = QStringLiteral("test-refresh-token");
    session.tokenType = QStringLiteral("bearer");
    session.expiresIn = 3600;
    session.expiresAt = QDateTime::currentSecsSinceEpoch() + 3600;
    session.user.id = QStringLiteral("5F0C6A2E-1B7D-4E0A-9C39-2D8F5B0E7A11");
    session.user.email = QStringLiteral("jana@example.com");
    // The key comes from the same URL that goes into OrbrinConfig below; with a different URL the
    // session would sit under a key the client does not read.
    runTask(store->store(Supabase::defaultStorageKey(url), QJsonDocument(session.toJson()).toJson(QJsonDocument::Compact)));
    auto backend = std::make_shared<Backend>(OrbrinConfig {url, QStringLiteral("anon-key"), url, QStringLiteral("orbrin")},
                                             store, network);
    runTask(backend->supabase().auth().ready());
    return backend;
}

} // namespace TestSupport
