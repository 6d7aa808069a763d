/*
 * Checks the helpers that tie the program to the desktop: reading tasks and command lines, saving
 * drafts at quit, writing a .desktop entry and handing arguments to a running instance. The
 * parsing tests compare plain return values. The draft tests run coroutine savers on a
 * ManualClock, so their time moves when stepClock advances it and then lets queued events run. The
 * instance tests talk over a socket in a temporary directory. The two-process test starts this
 * same binary again through startProbe, with environment variables that pick the role of
 * SingleInstanceProbe.Child, and follows the child through the lines it prints.
 */
#include "OrbrinMac/Platform/PlatformCommandLine.h"
#include "OrbrinMac/Platform/PlatformDrafts.h"
#include "OrbrinMac/Platform/PlatformSingleInstance.h"
#include "OrbrinMac/Platform/PlatformURLScheme.h"
#include "SupabaseClient/Errors.h"
#include "tests/support/ManualClock.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <cstdio>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

TEST(PlatformServices, ParseTask)
{
    using T = PlatformServices::Task;
    // The extra parentheses keep the commas of the braced value from being read as separators of
    // macro arguments.
    EXPECT_EQ(PlatformServices::parseTask("  Call the bank  "), (T {"Call the bank", ""}));
    // Blank lines between the title and the details are dropped, and so is the final line break.
    EXPECT_EQ(PlatformServices::parseTask("Title\n\nline one\nline two\n"), (T {"Title", "line one\nline two"}));
    EXPECT_EQ(PlatformServices::parseTask("Title\r\nmore"), (T {"Title", "more"}));
    // U+2028, the Unicode line separator, ends the title just as a newline does.
    EXPECT_EQ(PlatformServices::parseTask(QStringLiteral("Title\u2028more")), (T {"Title", "more"}));
    EXPECT_FALSE(PlatformServices::parseTask(" \n\t \n"));
    // 200 characters is the longest title that is kept whole.
    const QString exact(200, QLatin1Char('a'));
    EXPECT_EQ(PlatformServices::parseTask(exact)->title, exact);
    // The first line has 199 + 2 = 201 characters, one too many. The cut leaves 199 letters,
    // without the space that followed them, and the ellipsis brings the title back to 200.
    const QString longer = QString(199, QLatin1Char('a')) + " b" + "\nrest";
    const auto cut = PlatformServices::parseTask(longer);
    EXPECT_EQ(cut->title, QString(199, QLatin1Char('a')) + QChar(0x2026));
    // A cut title loses text, so the details hold the whole input, first line included.
    EXPECT_EQ(cut->details, longer);
}

TEST(PlatformCommandLine, Requests)
{
    using P = PlatformAction::Page;
    // Bare URLs and options share one list and keep the order of the command line. The text of
    // --new-task is split into title and details in the way parseTask does it.
    const auto parsed = PlatformCommandLine::parse(
        {"orbrin://acme/inbox", "--new-task", "Buy milk\nsoon", "--open", "search", "--open", "tasks"});
    ASSERT_EQ(parsed.requests.size(), 4);
    EXPECT_EQ(std::get<QUrl>(parsed.requests[0]), QUrl("orbrin://acme/inbox"));
    EXPECT_EQ(std::get<PlatformAction>(parsed.requests[1]), PlatformAction::newTask("Buy milk", "soon"));
    EXPECT_EQ(std::get<PlatformAction>(parsed.requests[2]), PlatformAction::page(P::search));
    EXPECT_EQ(std::get<PlatformAction>(parsed.requests[3]), PlatformAction::page(P::tasks));
    EXPECT_FALSE(parsed.error);
    // The error holds the word that was not understood: the page name after --open, or else the
    // option itself.
    EXPECT_EQ(PlatformCommandLine::parse({"--open", "nowhere"}).error, QStringLiteral("nowhere"));
    EXPECT_EQ(PlatformCommandLine::parse({"--verbose"}).error, QStringLiteral("--verbose"));
    // A missing text is no error and asks for an empty new task. value(0) yields a default Request
    // on an empty list, so a failure here shows as a mismatch and not as a read out of range.
    EXPECT_EQ(PlatformCommandLine::parse({"--new-task"}).requests.value(0), PlatformCommandLine::Request(PlatformAction::newTask()));
}

// Lets the savers' queued wake-ups run.
void stepClock(TestSupport::ManualClock& clock, std::chrono::milliseconds step)
{
    clock.advance(step);
    // Several passes are made because a resumed coroutine can itself post the event that resumes
    // whoever awaits it.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// The parameters are pointers and values because a coroutine frame copies them and outlives the
// call; the clock, the counter and the flag must live until the task has ended. Cancellation is
// caught here, so the awaiting side sees a normal end and the flag alone tells the two outcomes
// apart.
QCoro::Task<> sleepingSaver(Supabase::Clock* clock, std::chrono::milliseconds duration, int* finished,
                            bool* cancelled, Supabase::CancelToken token)
{
    try {
        co_await Supabase::sleep(clock, duration, token);
        ++*finished;
    } catch (const Supabase::Cancelled&) {
        *cancelled = true;
    }
}

TEST(PlatformDrafts, QuitWaitsAtMostTheLimit)
{
    TestSupport::ManualClock clock;
    int finished = 0;
    bool cancelled = false;
    bool done = false;
    PlatformDrafts drafts;
    {
        // The lambda is no coroutine itself. It passes its pointers and the token on to
        // sleepingSaver, so the lambda may be destroyed while the task it returned still sleeps.
        DraftOnQuit shown([&](Supabase::CancelToken t) { return sleepingSaver(&clock, 10s, &finished, &cancelled, t); }, drafts);
        DraftOnQuit quick([&](Supabase::CancelToken t) { return sleepingSaver(&clock, 1s, &finished, &cancelled, t); }, drafts);
        // The snapshot is taken while both registrations exist. They end with this block, before
        // the clock has moved, so the saving has to go on without them.
        PlatformDrafts::saveAll(drafts.snapshot(), PlatformDrafts::quitLimit, &clock, [&] { done = true; });
    }
    EXPECT_TRUE(drafts.isEmpty()) << "editors that went away leave no saver";
    stepClock(clock, 1s);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(done);
    // 1000 + 1999 = 2999 ms is one millisecond short of the limit, so the 10 s saver is still
    // being waited for. The next step reaches 3000 ms, which cancels it and calls the callback.
    stepClock(clock, 1999ms);
    EXPECT_FALSE(done);
    stepClock(clock, 1ms);
    EXPECT_TRUE(cancelled);
    EXPECT_TRUE(done);
    // The cancelled saver left its sleep by the exception and never reached the increment.
    EXPECT_EQ(finished, 1);
}

TEST(PlatformDrafts, EndsWhenTheSaversFinish)
{
    TestSupport::ManualClock clock;
    int finished = 0;
    bool cancelled = false;
    bool done = false;
    QList<PlatformDrafts::Saver> savers;
    // d is captured by value since the loop variable is gone by the time the saver sleeps.
    for (auto d : {300ms, 800ms})
        savers.append([&, d](Supabase::CancelToken t) { return sleepingSaver(&clock, d, &finished, &cancelled, t); });
    PlatformDrafts::saveAll(savers, 3s, &clock, [&] { done = true; });
    // One step of 800 ms ends both savers, which shows that they run side by side; one after the
    // other they would need 1100 ms.
    stepClock(clock, 800ms);
    EXPECT_TRUE(done);
    EXPECT_EQ(finished, 2);
    EXPECT_EQ(clock.pendingTimers(), 0) << "the limit's timer is cancelled";

    bool none = false;
    PlatformDrafts::saveAll({}, 3s, &clock, [&] { none = true; });
    // No events were processed in between, so with nothing to save the callback runs before
    // saveAll returns.
    EXPECT_TRUE(none);
}

TEST(PlatformURLScheme, DesktopEntry)
{
    QTemporaryDir dir;
    EXPECT_FALSE(PlatformURLScheme::install(dir.path(), "/opt/orbrin", "bad scheme; rm"));
    ASSERT_TRUE(PlatformURLScheme::install(dir.path(), "/opt/my apps/orbrin", "orbrin"));
    QFile file(dir.filePath("orbrin.desktop"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString entry = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(entry.contains("MimeType=x-scheme-handler/orbrin;\n"));
    // The path contains a space and therefore stands in quotes; %u, which the desktop replaces
    // with the URL, stays outside them.
    EXPECT_TRUE(entry.contains("Exec=\"/opt/my apps/orbrin\" %u\n"));
    EXPECT_TRUE(PlatformURLScheme::isValidScheme("orbrin-dev+x.1"));
    // A scheme has to begin with a letter; digits, plus, minus and dot may follow.
    EXPECT_FALSE(PlatformURLScheme::isValidScheme("1orbrin"));
}

TEST(PlatformSingleInstance, HandsArgumentsToTheRunningInstance)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("instance.sock");
    PlatformSingleInstance first(path);
    EXPECT_FALSE(first.forward({"x"}, 200)) << "nobody runs yet";
    ASSERT_TRUE(first.listen());
    // The masked bits must come out empty: neither the group nor others may read or write the
    // socket.
    EXPECT_EQ(QFileInfo(path).permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup | QFile::WriteGroup),
        QFile::Permissions());

    QSignalSpy received(&first, &PlatformSingleInstance::argumentsReceived);
    // A plain socket is used because forward takes a list of texts and so could not send this
    // malformed message.
    QLocalSocket raw;
    raw.connectToServer(path);
    ASSERT_TRUE(raw.waitForConnected(1000));
    raw.write("{\"not\":\"a list\"}\n");
    raw.waitForBytesWritten(1000);
    QCoreApplication::processEvents();
    // The receiving side lives in this same thread and reads while events are processed. A timeout
    // is the expected result, so the test spends the full 200 ms here.
    received.wait(200);
    EXPECT_EQ(received.count(), 0) << "a message that is no list of texts is dropped";
}

TEST(PlatformSingleInstance, StaleSocketIsReplaced)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("instance.sock");
    // An ordinary file plays the socket left behind by a run that ended abruptly. A local socket
    // cannot be bound to a path that exists, so listen() has to clear it first.
    QFile stale(path);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    PlatformSingleInstance instance(path);
    EXPECT_TRUE(instance.listen());
}

// The child side of the two-process test: run by the test binary itself.
TEST(SingleInstanceProbe, Child)
{
    const QByteArray mode = qgetenv("ORBRIN_PROBE_MODE");
    // In a normal run of the test binary the variable is unset and this test steps aside.
    if (mode.isEmpty())
        GTEST_SKIP() << "only run as a child of the two-process test";
    PlatformSingleInstance instance(qEnvironmentVariable("ORBRIN_PROBE_SOCKET"));
    const QStringList arguments = qEnvironmentVariable("ORBRIN_PROBE_ARGS").split(QLatin1Char('\x1f'));
    if (mode == "send") {
        std::fprintf(stdout, instance.forward(arguments) ? "HANDED\n" : "ALONE\n");
        // Standard output is a pipe here and therefore buffered; without the flush the parent
        // would wait for a line that is still held back.
        std::fflush(stdout);
        return;
    }
    ASSERT_TRUE(instance.listen());
    QStringList got;
    PlatformSingleInstance::connect(&instance, &PlatformSingleInstance::argumentsReceived,
        [&](const QStringList& a) { got = a; });
    // The line is printed after listen() has succeeded, so the parent starts the sender when the
    // socket is there. Arguments cannot slip in before the spy exists, because they are read in
    // the event loop, which first runs inside spy.wait.
    std::fprintf(stdout, "READY\n");
    std::fflush(stdout);
    QSignalSpy spy(&instance, &PlatformSingleInstance::argumentsReceived);
    ASSERT_TRUE(spy.wait(10000));
    // Compact JSON has no line breaks, so the parent can take the whole list as one line.
    std::fprintf(stdout, "GOT %s\n", QJsonDocument(QJsonArray::fromStringList(got)).toJson(QJsonDocument::Compact).constData());
    std::fflush(stdout);
}

// Starts the test binary as a child in the given mode. The process belongs to parent, whose
// destruction also ends a child that still runs. Arguments travel in one variable, joined by the
// same separator character at which the child splits them.
QProcess* startProbe(const QString& mode, const QString& socket, const QStringList& arguments, QObject* parent)
{
    auto* process = new QProcess(parent);
    // setProcessEnvironment replaces the whole environment, so the copy starts from the current
    // one.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ORBRIN_PROBE_MODE", mode);
    env.insert("ORBRIN_PROBE_SOCKET", socket);
    env.insert("ORBRIN_PROBE_ARGS", arguments.join(QLatin1Char('\x1f')));
    process->setProcessEnvironment(env);
    // The filter matters: without it the child would run the two-process test too and start
    // further children.
    process->start(QCoreApplication::applicationFilePath(), {"--gtest_filter=SingleInstanceProbe.Child"});
    return process;
}

// Reads the child's output until a line starts with prefix. Lines that do not match, such as the
// test framework's own, are consumed and lost, so calls must ask for lines in the order they are
// printed. On failure *line stays as it was.
bool waitForLine(QProcess* process, const QByteArray& prefix, QByteArray* line, int timeoutMs = 15000)
{
    QByteArray seen;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        // Giving up early takes three things at once: nothing new arrived, the process has ended
        // and no complete line is left in the buffer.
        if (!process->waitForReadyRead(200) && process->state() == QProcess::NotRunning && !process->canReadLine())
            return false;
        while (process->canReadLine()) {
            const QByteArray l = process->readLine().trimmed();
            if (l.startsWith(prefix)) {
                *line = l;
                return true;
            }
        }
    }
    return false;
}

TEST(PlatformSingleInstance, SecondProcessHandsItsURLToTheFirst)
{
    QTemporaryDir dir;
    const QString socket = dir.filePath("instance.sock");
    // Declared after dir and so destroyed before it: the children are gone when the directory is
    // removed.
    QObject owner;
    QByteArray line;

    QProcess* alone = startProbe("send", socket, {"orbrin://acme/inbox"}, &owner);
    ASSERT_TRUE(waitForLine(alone, "ALONE", &line) || waitForLine(alone, "HANDED", &line));
    EXPECT_EQ(line, QByteArray("ALONE"));
    alone->waitForFinished();

    QProcess* first = startProbe("serve", socket, {}, &owner);
    // Waiting for READY keeps the second process from connecting before the first one listens.
    ASSERT_TRUE(waitForLine(first, "READY", &line));
    QProcess* second = startProbe("send", socket, {"orbrin://acme/w/design/t/12", "--open", "inbox"}, &owner);
    ASSERT_TRUE(waitForLine(second, "HANDED", &line));
    ASSERT_TRUE(waitForLine(first, "GOT", &line));
    EXPECT_EQ(line, QByteArray(R"(GOT ["orbrin://acme/w/design/t/12","--open","inbox"])"));
    EXPECT_TRUE(first->waitForFinished(10000));
    EXPECT_TRUE(second->waitForFinished(10000));
    // The test framework exits with a nonzero code after a failed assertion, so zero means that
    // the child's own checks passed as well.
    EXPECT_EQ(first->exitCode(), 0);
}

} // namespace
