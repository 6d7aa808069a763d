#pragma once

#include "SupabaseClient/Realtime/RealtimeClient.h"
#include "tests/support/FakePhoenixServer.h"
#include "tests/support/ManualClock.h"
#include "tests/support/RunTask.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace RealtimeTesting {

using namespace std::chrono_literals;
using Supabase::RealtimeChannelStatus;
using Supabase::RealtimeClient;
using Frame = TestSupport::FakePhoenixServer::Frame;

inline const QString apiKey = QStringLiteral("anon-key");

// A fake realtime server on 127.0.0.1 and clients on a manual clock.
class RealtimeTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.listen()); }

    std::unique_ptr<RealtimeClient> makeClient(Supabase::RealtimeClientOptions options = {})
    {
        return std::make_unique<RealtimeClient>(RealtimeClient::realtimeURL(server.projectURL(), apiKey), apiKey,
                                                options, &clock);
    }

    // The default options with heartbeats too rare to matter, for tests that move
    // the clock by more than a heartbeat interval at once.
    static Supabase::RealtimeClientOptions withoutHeartbeats()
    {
        Supabase::RealtimeClientOptions options;
        options.heartbeatInterval = std::chrono::hours(24);
        return options;
    }

    template <class Predicate>
    static bool eventually(Predicate predicate, int milliseconds = 5000)
    {
        return QTest::qWaitFor(predicate, milliseconds);
    }

    static void subscribe(const std::shared_ptr<Supabase::RealtimeChannel>& channel)
    {
        TestSupport::runTask(channel->subscribe(), 5s);
    }

    // Frames of one event the server received on a wire topic.
    QList<Frame> framesOf(const QString& topic, const QString& event) const
    {
        QList<Frame> result;
        for (const auto& frame : server.frames(event)) {
            if (frame.topic() == topic)
                result.append(frame);
        }
        return result;
    }

    // Lets the event loop deliver what is in flight on the loopback.
    static void settle() { QTest::qWait(50); }

    TestSupport::ManualClock clock;
    TestSupport::FakePhoenixServer server;
};

} // namespace RealtimeTesting
