/*
 * Tests the picture cache from the download up to the widget that shows the result. PictureServer
 * counts the requests per path, which shows whether a picture came from the network or from
 * memory. The tests of decoding and of the memory limits need no server, as they call these parts
 * directly. runTask and qWaitFor run the event loop, without which neither the server nor a
 * download would get any further.
 */
#include "OrbrinMac/Platform/PlatformImageCache.h"

#include "tests/OrbrinMac/Platform/PictureServer.h"
#include "tests/support/RunTask.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QHash>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

namespace {

// Awaits the tasks one after another and keeps their order. The downloads do not wait for their
// turn, because the cache starts loading when a picture is asked for.
QCoro::Task<std::vector<std::optional<QImage>>> all(std::vector<QCoro::Task<std::optional<QImage>>> tasks)
{
    std::vector<std::optional<QImage>> results;
    for (auto& task : tasks)
        results.push_back(co_await std::move(task));
    co_return results;
}

TEST(PlatformImageCache, ConcurrentRequestsShareOneDownload)
{
    PictureServer server;
    PlatformImageCache cache;
    std::vector<QCoro::Task<std::optional<QImage>>> tasks;
    for (int i = 0; i < 10; ++i)
        tasks.push_back(cache.image(server.url("/a.png")));
    // Loading has begun before any task is awaited, so the other nine requests can join the first
    // one.
    EXPECT_TRUE(cache.isLoading(server.url("/a.png")));
    const auto results = TestSupport::runTask(all(std::move(tasks)));
    EXPECT_EQ(server.requests.value("/a.png"), 1);
    for (const auto& result : results) {
        ASSERT_TRUE(result);
        EXPECT_EQ(result->size(), QSize(4, 3));
    }
    EXPECT_FALSE(cache.isLoading(server.url("/a.png")));
    // Later requests come from memory.
    EXPECT_TRUE(TestSupport::runTask(cache.image(server.url("/a.png"))));
    EXPECT_EQ(server.requests.value("/a.png"), 1);
}

TEST(PlatformImageCache, FailuresGiveNoPictureAndAreTriedAgain)
{
    PictureServer server;
    PlatformImageCache cache;
    // "/missing" fails by its status, whereas "/text" answers 200 with bytes that cannot be
    // decoded. Neither result is remembered, so two calls make two requests.
    for (const char* path : {"/missing", "/text"}) {
        EXPECT_FALSE(TestSupport::runTask(cache.image(server.url(path))));
        EXPECT_FALSE(TestSupport::runTask(cache.image(server.url(path))));
        EXPECT_EQ(server.requests.value(path), 2) << path;
        EXPECT_FALSE(cache.cached(server.url(path)));
    }
    const QUrl closed(QStringLiteral("http://127.0.0.1:1/none.png"));
    EXPECT_FALSE(TestSupport::runTask(cache.image(closed)));
    EXPECT_FALSE(cache.isLoading(closed));
}

TEST(PlatformImageCache, DecodedCostIsBytesPerRowTimesHeight)
{
    const auto decoded = PlatformImageCache::decode(png(1000, 1000));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->first.size(), QSize(1000, 1000));
    // 1,000 pixels of 4 bytes make a row of 4,000 bytes, and 1,000 such rows make 4,000,000.
    EXPECT_EQ(decoded->second, 4'000'000);
    const auto odd = PlatformImageCache::decode(png(3, 5));
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->second, static_cast<qint64>(odd->first.bytesPerLine()) * 5);
    EXPECT_FALSE(PlatformImageCache::decode("not a picture"));
}

TEST(ImageMemoryLimits, EvictsTheLeastRecentlyUsedWhenALimitIsPassed)
{
    ImageMemory memory(PlatformImageCache::countLimit, PlatformImageCache::costLimit);
    const QImage picture(1, 1, QImage::Format_ARGB32);
    auto url = [](int i) { return QUrl(QStringLiteral("https://example.test/%1.png").arg(i)); };
    // The cost is the number passed in, not the size of the 1 × 1 picture. Sixteen entries add up
    // to 64,000,000 and fit; a seventeenth would make 68,000,000, so one has to go.
    for (int i = 0; i < 16; ++i)
        memory.insert(url(i), picture, 4'000'000);
    EXPECT_EQ(memory.count(), 16);
    ASSERT_TRUE(memory.find(url(0))); // now the most recently used
    memory.insert(url(16), picture, 4'000'000);
    EXPECT_EQ(memory.count(), 16);
    EXPECT_LE(memory.totalCost(), PlatformImageCache::costLimit);
    EXPECT_TRUE(memory.contains(url(0)));
    EXPECT_FALSE(memory.contains(url(1)));

    // With a cost of 1 each, the total stays far below the cost limit, so only the count of 400
    // can push out the oldest entry.
    ImageMemory counted(400, PlatformImageCache::costLimit);
    for (int i = 0; i < 401; ++i)
        counted.insert(url(i), picture, 1);
    EXPECT_EQ(counted.count(), 400);
    EXPECT_FALSE(counted.contains(url(0)));
    // A picture that costs more than the whole limit is not kept at all.
    counted.insert(url(1000), picture, PlatformImageCache::costLimit + 1);
    EXPECT_FALSE(counted.contains(url(1000)));
}

TEST(CachedImageView, ShowsAMemoryPictureAtOnceAndNothingWithoutAnAddress)
{
    PictureServer server;
    PlatformImageCache cache;
    // Puts the picture in memory first. The view below must then have it straight after
    // construction, with no event loop run in between.
    ASSERT_TRUE(TestSupport::runTask(cache.image(server.url("/a.png"))));
    CachedImage shown(server.url("/a.png"), nullptr, &cache);
    EXPECT_TRUE(shown.hasImage());

    CachedImage none(std::nullopt, nullptr, &cache);
    EXPECT_FALSE(none.hasImage());
    // The hash has one entry per path, so a size of 1 means that nothing but "/a.png" was ever
    // asked for.
    EXPECT_EQ(server.requests.size(), 1);
}

TEST(CachedImageView, ChangingTheAddressLetsTheOldDownloadFillTheCache)
{
    PictureServer server;
    PlatformImageCache cache;
    CachedImage view(server.url("/first.png"), nullptr, &cache);
    QSignalSpy changed(&view, &CachedImage::imageChanged);
    // No event has been processed since the view was made, so the first download is still open
    // when the address changes. It is left to finish and fill the cache, but its picture must not
    // appear in the view.
    view.setUrl(server.url("/second.png"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return cache.cached(server.url("/first.png")) && view.hasImage(); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return cache.cached(server.url("/second.png")).has_value(); }, 5000));
    EXPECT_EQ(view.url(), server.url("/second.png"));
    EXPECT_EQ(changed.count(), 1); // only the current address's picture was shown
}

} // namespace
