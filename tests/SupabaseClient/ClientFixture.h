/*
 * Gives the client tests a fake service, a manual clock and an in-memory session store, and wires
 * all three into the options a client is built from. Tests set up the fake, the store or the
 * options first and create the client afterwards. Time-dependent behaviour then moves when a test
 * advances the clock, and the requests the fake recorded can be filtered by path.
 */
#pragma once

#include "SupabaseClient/Client.h"
#include "tests/support/FakeSupabase.h"
#include "tests/support/ManualClock.h"
#include "tests/support/RunTask.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace SupabaseTests {

// The session store of these tests: a plain map that can be told to fail.
class MemoryStore : public Supabase::SessionStorage {
public:
    QHash<QString, QByteArray> items;
    bool failReads = false;

    QCoro::Task<> store(QString key, QByteArray value) override
    {
        items.insert(key, value);
        co_return;
    }
    QCoro::Task<std::optional<QByteArray>> retrieve(QString key) override
    {
        // Thrown inside a coroutine, so the error surfaces where the task is awaited, not at the
        // call.
        if (failReads)
            throw std::runtime_error("store locked");
        // Keeps a missing key apart from a stored empty value.
        if (!items.contains(key))
            co_return std::nullopt;
        co_return items.value(key);
    }
    QCoro::Task<> remove(QString key) override
    {
        items.remove(key);
        co_return;
    }
};

// Runs the event loop until `done` holds (at most 5 s).
inline bool processUntil(const std::function<bool()>& done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

class ClientTest : public ::testing::Test {
protected:
    // Declared before the fake, which takes its address; members are destroyed in reverse order,
    // so the clock outlives the fake.
    TestSupport::ManualClock clock;
    TestSupport::FakeSupabase fake { &clock };
    std::shared_ptr<MemoryStore> store = std::make_shared<MemoryStore>();

    QUrl callback() const { return QUrl(QStringLiteral("https://app.example.com/auth/callback?app=ios")); }

    Supabase::ClientOptions options()
    {
        // Reads the current store pointer, so a test that replaces the store must do so before
        // this call.
        Supabase::ClientOptions result = Supabase::mainClientOptions(fake.url(),
            QString::fromLatin1(TestSupport::FakeSupabase::anonKey), store, callback());
        result.clock = &clock;
        return result;
    }

    std::unique_ptr<Supabase::Client> makeClient() { return std::make_unique<Supabase::Client>(options()); }

    // A stored session of a user, as a previous run would have left it.
    QString storeSessionOf(const QString& userId, const QString& key = QStringLiteral("sb-127-auth-token"))
    {
        const QJsonObject session = fake.issueSession(userId);
        // The key must be the one the client looks up, or it starts without a session.
        store->items.insert(key, QJsonDocument(session).toJson(QJsonDocument::Compact));
        return session.value(QLatin1String("access_token")).toString();
    }

    QList<TestSupport::HttpRequest> requestsTo(const QString& pathPrefix) const
    {
        QList<TestSupport::HttpRequest> found;
        for (const auto& request : const_cast<TestSupport::FakeSupabase&>(fake).server().requests())
            if (request.path.startsWith(pathPrefix))
                found.append(request);
        return found;
    }
};

} // namespace SupabaseTests
