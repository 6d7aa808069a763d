// Compares the frames our client sends with those of the reference JavaScript
// client (the npm package pinned in tools/realtime-conformance) for the same
// calls: joins with their config, a broadcast, presence track and untrack,
// change feeds, a token refresh and a channel removal. Refs are renumbered in
// order of first use, since each client counts them its own way.

#include "tests/SupabaseClient/Realtime/RealtimeTestFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QUrlQuery>

namespace RealtimeTesting {
namespace {

using Supabase::PostgresChangeEvent;
using Supabase::RealtimeChannelOptions;

// The macro must be a plain string literal, because it is joined to the rest of the path at
// compile time. cleanPath folds the "/../.." steps, which keeps the folder readable in the "npm
// ci" message.
QString conformanceFolder()
{
    return QDir::cleanPath(QStringLiteral(ORBRIN_TEST_FIXTURES "/../../tools/realtime-conformance"));
}

// Frames without heartbeats, with "ref" and "join_ref" renumbered in order of first appearance.
QJsonArray normalised(const QList<QJsonObject>& frames)
{
    // One map serves both keys, so a ref and a join_ref with the same text get the same new name.
    // A join with join_ref "7" and ref "7" becomes "#1" and "#1"; the next frame on that channel
    // with ref "8" becomes "#1" and "#2".
    QMap<QString, QString> renamed;
    const auto rename = [&](QJsonObject& frame, const QString& key) {
        const auto value = frame.value(key);
        // A null or absent ref stays as it is, so a client that sends null where the other sends a
        // number still shows up as a difference.
        if (!value.isString())
            return;
        if (!renamed.contains(value.toString()))
            renamed.insert(value.toString(), QStringLiteral("#%1").arg(renamed.size() + 1));
        frame.insert(key, renamed.value(value.toString()));
    };
    QJsonArray result;
    // Taken by value, since rename edits the frame and the caller's list is const.
    for (auto frame : frames) {
        // Heartbeats depend on timing, not on the calls compared. They must be skipped before
        // renaming, or their refs would use up numbers.
        if (frame.value(QStringLiteral("topic")) == QStringLiteral("phoenix"))
            continue;
        // The order of these two calls is part of the numbering and has to be the same for both
        // clients, which sharing this function ensures.
        rename(frame, QStringLiteral("join_ref"));
        rename(frame, QStringLiteral("ref"));
        result.append(frame);
    }
    return result;
}

QString pretty(const QJsonArray& frames)
{
    return QString::fromUtf8(QJsonDocument(frames).toJson(QJsonDocument::Indented));
}

// What the capture script printed. The version serves only the failure message; the URL is
// compared by path and query.
struct Reference {
    QString version;
    QUrl url;
    QList<QJsonObject> frames;
};

// Runs the reference client's capture script; fails the test loudly when Node or the package is missing.
std::optional<Reference> captureReference()
{
    const auto node = QStandardPaths::findExecutable(QStringLiteral("node"));
    if (node.isEmpty()) {
        ADD_FAILURE() << "node is not installed: the realtime conformance test needs Node.js and npm "
                         "(Debian packages nodejs and npm; ./dev test installs them)";
        return std::nullopt;
    }
    const auto folder = conformanceFolder();
    // Checked before Node is started, so that a missing package gives the install command instead
    // of a module error from the script.
    if (!QFileInfo::exists(folder + QStringLiteral("/node_modules/@supabase/realtime-js/package.json"))) {
        ADD_FAILURE() << "the reference realtime client is not installed: run \"npm ci\" in "
                      << folder.toStdString() << " (./dev test does)";
        return std::nullopt;
    }
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(node, { folder + QStringLiteral("/capture.cjs") });
    // The wait also returns false when the process could not be started, so that case ends here
    // too, without waiting out the minute.
    if (!process.waitForFinished(60'000)) {
        process.kill();
        ADD_FAILURE() << "the capture script did not finish";
        return std::nullopt;
    }
    // The exit code means something only after a normal exit, hence both checks.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        ADD_FAILURE() << "the capture script failed (" << process.exitCode()
                      << "): " << process.readAllStandardError().toStdString();
        return std::nullopt;
    }
    // Output that is not JSON gives an empty object here and is caught below by the check for
    // frames.
    const auto output = QJsonDocument::fromJson(process.readAllStandardOutput()).object();
    Reference reference { output.value(QStringLiteral("version")).toString(),
                          QUrl(output.value(QStringLiteral("url")).toString()), {} };
    for (const auto& frame : output.value(QStringLiteral("frames")).toArray())
        reference.frames.append(frame.toObject());
    if (reference.frames.isEmpty()) {
        ADD_FAILURE() << "the capture script printed no frames";
        return std::nullopt;
    }
    return reference;
}

class RealtimeConformance : public RealtimeTest { };

TEST_F(RealtimeConformance, FramesMatchTheReferenceClient)
{
    const auto reference = captureReference();
    // captureReference has already recorded the reason. This stops the test before the empty
    // optional is dereferenced.
    ASSERT_TRUE(reference);

    // The same calls as tools/realtime-conformance/capture.cjs.
    auto client = makeClient();
    client->setAccessToken(QStringLiteral("token-1"));
    RealtimeChannelOptions docOptions;
    docOptions.isPrivate = true;
    docOptions.presenceKey = QStringLiteral("user-1");
    auto doc = client->channel(QStringLiteral("doc:abc"), docOptions);
    // Listeners are added before subscribe, because the join frame carries the channel's config.
    auto updates = doc->onBroadcast(QStringLiteral("update"), [](const auto&) { });
    auto presence = doc->onPresence([](const auto&) { });
    subscribe(doc);
    TestSupport::runTask(doc->broadcast(QStringLiteral("update"), QJsonObject { { QStringLiteral("u"), QStringLiteral("AQID") } }), 5s);
    TestSupport::runTask(doc->track(QJsonObject { { QStringLiteral("state"), QStringLiteral("viewing") } }), 5s);
    TestSupport::runTask(doc->untrack(), 5s);

    auto list = client->channel(QStringLiteral("ios-chat-list-o1-ABCD1234"));
    std::vector<Supabase::RealtimeSubscription> feeds;
    // Two feeds that differ only in their filter, "org_id=eq.o1" and "org_id=eq.o2", so the join
    // has to list both, in this order.
    for (const auto* org : { "o1", "o2" }) {
        feeds.push_back(list->onPostgresChanges({ PostgresChangeEvent::insert, QStringLiteral("public"), QStringLiteral("messages"),
                                                  QStringLiteral("org_id=eq.") + QString::fromLatin1(org) },
                                                [](const auto&) { }));
    }
    subscribe(list);
    // The token changes while both channels are joined. Moving this below the removal would change
    // which channels it concerns, and the capture script would have to follow.
    client->setAccessToken(QStringLiteral("token-2"));
    TestSupport::runTask(client->removeChannel(doc), 5s);

    QList<QJsonObject> ours;
    for (const auto& frame : server.frames())
        ours.append(frame.message);
    // Arrays are compared element by element, so the order of the frames counts as well as their
    // content.
    const auto expected = normalised(reference->frames);
    const auto actual = normalised(ours);
    EXPECT_EQ(actual, expected) << "reference client " << reference->version.toStdString() << " sent:\n"
                                << pretty(expected).toStdString() << "\nours:\n" << pretty(actual).toStdString();

    // The server notes a URL for each web socket it accepts, so one entry means that both channels
    // shared a connection and nothing reconnected.
    ASSERT_EQ(server.requestURLs().size(), 1);
    const auto ourURL = server.requestURLs().first();
    EXPECT_EQ(ourURL.path(), reference->url.path());
    // The order of query items is not compared, but a repeated or missing item still is. Scheme,
    // host and port are left out, since ours are those of the fake server.
    auto sortedItems = [](const QUrl& url) {
        auto items = QUrlQuery(url).queryItems();
        std::sort(items.begin(), items.end());
        return items;
    };
    EXPECT_EQ(sortedItems(ourURL), sortedItems(reference->url));
}

} // namespace
} // namespace RealtimeTesting
