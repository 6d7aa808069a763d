/*
 * Runs the storage client against an in-process fake and checks both sides of a call: the request
 * that reached the server and the result or exception the caller gets. Tests either upload through
 * the client or put a file straight into the fake's bucket, then run each call to its end with
 * runTask. The fake keeps its files between calls, so later steps of a test depend on earlier
 * ones.
 */
#include "tests/SupabaseClient/ClientFixture.h"

#include "SupabaseClient/Errors.h"

#include <QJsonArray>
#include <QUrlQuery>

using namespace SupabaseTests;
using TestSupport::runTask;

namespace {
class StorageTest : public ClientTest { };
} // namespace

TEST_F(StorageTest, UploadSendsOptionsAndEncodesEachSegment)
{
    auto client = makeClient();
    const auto bucket = client->storage().from(QStringLiteral("space-files"));
    // The length is given explicitly: 1 + 3 + 3 = 7 bytes. The byte 0x89 is not valid UTF-8 by
    // itself, so a body that passed through a QString would not compare equal.
    const QByteArray bytes("\x89PNG...", 7);
    const auto result = runTask(bucket.upload(QStringLiteral("org/space/id-a b#c?.png"), bytes,
        Supabase::FileOptions { QStringLiteral("3600"), QStringLiteral("image/png"), false }));

    const auto& request = fake.server().lastRequest();
    EXPECT_EQ(request.method, "POST");
    // Slashes stay as separators while the space, "#" and "?" are escaped. Left bare, "#" would
    // start the fragment and "?" the query, and the path would be cut short.
    EXPECT_EQ(request.rawPath, "/storage/v1/object/space-files/org/space/id-a%20b%23c%3F.png");
    EXPECT_EQ(request.path, "/storage/v1/object/space-files/org/space/id-a b#c?.png");
    EXPECT_EQ(request.header("x-upsert"), "false");
    // The option holds bare seconds; the client adds "max-age=".
    EXPECT_EQ(request.header("cache-control"), "max-age=3600");
    EXPECT_EQ(request.header("content-type"), "image/png");
    EXPECT_EQ(request.body, bytes);
    EXPECT_EQ(result.key, "space-files/org/space/id-a b#c?.png");

    // Without overwrite a second upload is refused.
    try {
        runTask(bucket.upload(QStringLiteral("org/space/id-a b#c?.png"), bytes));
        // FAIL returns from the test, so an upload that wrongly succeeds cannot slip past the
        // catch.
        FAIL();
    } catch (const Supabase::StorageError& error) {
        EXPECT_EQ(error.code(), "Duplicate");
    }
    runTask(bucket.upload(QStringLiteral("org/space/id-a b#c?.png"), "new",
        Supabase::FileOptions { QStringLiteral("31536000"), QStringLiteral("text/plain"), true }));
    EXPECT_EQ(fake.server().lastRequest().header("x-upsert"), "true");
    // Reading the file back shows that the bytes were replaced, not just that the header was sent.
    EXPECT_EQ(runTask(bucket.download(QStringLiteral("org/space/id-a b#c?.png"))), "new");
}

TEST_F(StorageTest, RemoveExistsAndDownloadFailures)
{
    auto client = makeClient();
    const auto bucket = client->storage().from(QStringLiteral("brand-assets"));
    fake.bucket(QStringLiteral("brand-assets")).insert(QStringLiteral("o/b/a.png"), { "x", "image/png", "max-age=3600" });

    // The check asks the info endpoint, so it does not download the content.
    EXPECT_TRUE(runTask(bucket.exists(QStringLiteral("o/b/a.png"))));
    EXPECT_EQ(fake.server().lastRequest().path, "/storage/v1/object/info/brand-assets/o/b/a.png");

    // One request names both paths in its body, and the answer lists only what was deleted. Two
    // paths are asked for and one comes back; the missing one is not an error.
    const QJsonArray removed = runTask(bucket.remove({ QStringLiteral("o/b/a.png"), QStringLiteral("o/b/missing.png") }));
    const auto& request = fake.server().lastRequest();
    EXPECT_EQ(request.method, "DELETE");
    EXPECT_EQ(request.path, "/storage/v1/object/brand-assets");
    EXPECT_EQ(request.json()["prefixes"].toArray().size(), 2);
    ASSERT_EQ(removed.size(), 1);
    EXPECT_EQ(removed[0]["name"].toString(), "o/b/a.png");

    EXPECT_FALSE(runTask(bucket.exists(QStringLiteral("o/b/a.png"))));
    // Removing a file that is already gone gives an empty list and does not throw.
    EXPECT_TRUE(runTask(bucket.remove({ QStringLiteral("o/b/a.png") })).isEmpty());
    try {
        runTask(bucket.download(QStringLiteral("o/b/a.png")));
        FAIL();
    } catch (const Supabase::StorageError& error) {
        EXPECT_EQ(error.status(), 404);
    }
    // Other failures are not taken for "missing".
    fake.failNext(QStringLiteral("/storage/v1/object/info"), TestSupport::HttpResponse::json(500, R"({"statusCode":"500","error":"internal","message":"boom"})"));
    // The file really is gone by now, so returning false would look right by accident. Only the
    // exception shows that the 500 was passed on.
    EXPECT_THROW(runTask(bucket.exists(QStringLiteral("o/b/a.png"))), Supabase::StorageError);
}

TEST_F(StorageTest, SignedUrlsSingleBatchAndDownloadName)
{
    auto client = makeClient();
    const auto bucket = client->storage().from(QStringLiteral("space-files"));
    fake.bucket(QStringLiteral("space-files")).insert(QStringLiteral("o/s/f.pdf"), { "pdf", "application/pdf", "" });

    const QUrl url = runTask(bucket.createSignedUrl(QStringLiteral("o/s/f.pdf"), 600));
    EXPECT_EQ(fake.server().lastRequest().path, "/storage/v1/object/sign/space-files/o/s/f.pdf");
    EXPECT_EQ(fake.server().lastRequest().json()["expiresIn"].toInt(), 600);
    EXPECT_EQ(url.path(), "/storage/v1/object/sign/space-files/o/s/f.pdf");
    EXPECT_TRUE(QUrlQuery(url).hasQueryItem(QStringLiteral("token")));
    // The parameter is there only when a download name is given.
    EXPECT_FALSE(QUrlQuery(url).hasQueryItem(QStringLiteral("download")));

    // The name holds "&" and accented letters: an unescaped "&" would end the value after "Návrh
    // ". Decoding it fully has to give back the same text.
    const QUrl named = runTask(bucket.createSignedUrl(QStringLiteral("o/s/f.pdf"), 3600, QStringLiteral("Návrh & plán.pdf")));
    EXPECT_EQ(QUrlQuery(named).queryItemValue(QStringLiteral("download"), QUrl::FullyDecoded), QStringLiteral("Návrh & plán.pdf"));

    // A batch is one request to the bucket's own path. Results keep the order of the paths, and a
    // missing file fills in its entry's error without failing the others.
    const auto batch = runTask(bucket.createSignedUrls({ QStringLiteral("o/s/f.pdf"), QStringLiteral("o/s/gone.png") }, 3600));
    EXPECT_EQ(fake.server().lastRequest().path, "/storage/v1/object/sign/space-files");
    ASSERT_EQ(batch.size(), 2);
    EXPECT_TRUE(batch[0].url);
    EXPECT_FALSE(batch[1].url);
    EXPECT_FALSE(batch[1].error.isEmpty());

    // An empty list is answered without a request, which the unchanged count shows.
    const auto before = fake.server().requestCount();
    EXPECT_TRUE(runTask(bucket.createSignedUrls({}, 3600)).isEmpty());
    EXPECT_EQ(fake.server().requestCount(), before);
}
