/*
 * Drives the store, retrieve and remove tasks of an in-memory key/value store to their end with
 * runTask. One test follows two keys through overwrite and removal; the other lets eight threads
 * share one storage, then checks after the join what must remain whatever the interleaving.
 */
#include "OrbrinCore/Session/MemorySessionStorage.h"

#include "tests/support/RunTask.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using TestSupport::runTask;

namespace {

TEST(MemorySessionStorage, StoresOverwritesAndRemoves)
{
    MemorySessionStorage storage;
    EXPECT_EQ(runTask(storage.retrieve("a")), std::nullopt);

    runTask(storage.store("a", "one"));
    runTask(storage.store("b", "other"));
    runTask(storage.store("a", "two"));
    EXPECT_EQ(runTask(storage.retrieve("a")), QByteArray("two"));

    runTask(storage.remove("a"));
    EXPECT_EQ(runTask(storage.retrieve("a")), std::nullopt);
    EXPECT_EQ(runTask(storage.retrieve("b")), QByteArray("other"));
    runTask(storage.remove("a")); // removing a missing key is fine
}

TEST(MemorySessionStorage, SharedAcrossThreads)
{
    MemorySessionStorage storage;
    constexpr int threadCount = 8;
    constexpr int rounds = 300;
    std::vector<std::thread> threads;
    // One slot per thread, so the counters need no lock; they are read after the join.
    std::vector<int> mismatches(threadCount, 0);
    for (int t = 0; t < threadCount; ++t) {
        threads.emplace_back([&storage, &mismatches, t] {
            const QString own = QStringLiteral("key-%1").arg(t);
            for (int i = 0; i < rounds; ++i) {
                const QByteArray value = QByteArray::number(t) + ':' + QByteArray::number(i);
                runTask(storage.store(own, value));
                runTask(storage.store(QStringLiteral("shared"), value));
                // Only thread t touches key-t, so the read must match exactly. The shared key may
                // already hold another thread's value, so just its presence is checked.
                if (runTask(storage.retrieve(own)) != value)
                    ++mismatches[static_cast<size_t>(t)];
                if (!runTask(storage.retrieve(QStringLiteral("shared"))))
                    ++mismatches[static_cast<size_t>(t)];
                // The last round, 299, is odd and skips the removal, so thread 3 leaves 3:299
                // behind.
                if (i % 2 == 0)
                    runTask(storage.remove(own));
            }
        });
    }
    for (auto& thread : threads)
        thread.join();

    EXPECT_EQ(mismatches, std::vector<int>(threadCount, 0));
    for (int t = 0; t < threadCount; ++t) {
        const auto expected = QByteArray::number(t) + ':' + QByteArray::number(rounds - 1);
        EXPECT_EQ(runTask(storage.retrieve(QStringLiteral("key-%1").arg(t))), expected);
    }
    const auto shared = runTask(storage.retrieve(QStringLiteral("shared")));
    ASSERT_TRUE(shared);
    // The last store to the shared key must come from some thread's final round, hence :299 with
    // the thread left open.
    EXPECT_TRUE(shared->endsWith(":" + QByteArray::number(rounds - 1)));
}

} // namespace
