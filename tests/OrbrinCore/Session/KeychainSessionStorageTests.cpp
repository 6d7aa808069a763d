/*
 * Checks how KeychainSessionStorage keeps a session across two keychains, using the in-memory fake
 * for both. Data protection is preferred; the older keychain is a source to move items from, and
 * the sole store when data protection is denied or unavailable. Tests prepare the fake's maps and
 * forced statuses, run one or more storage calls, then look at the maps, the recorded calls or the
 * thrown KeychainError. Other refusals must reach the caller instead of causing a silent write to
 * the older keychain.
 */
#include "OrbrinCore/Session/KeychainSessionStorage.h"

#include "OrbrinCore/Session/KeychainError.h"
#include "tests/OrbrinCore/Session/FakeKeychain.h"
#include "tests/support/RunTask.h"

#include <QLoggingCategory>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

using TestSupport::runTask;
using Op = FakeKeychain::Op;
using Call = FakeKeychain::Call;

namespace {

const QString service = QStringLiteral("app.orbrin.test");
const QString key = QStringLiteral("sb-session");
// Has the form of the fake's map keys. It is built from the two constants above and so must follow
// them.
const std::pair<QString, QString> itemKey { service, key };
const QByteArray session = QByteArrayLiteral("{\"access_token\":\"secret\"}");

// The status of the KeychainError that the task threw, or none when it
// succeeded.
template <class T>
std::optional<qint32> failureOf(QCoro::Task<T> task)
{
    // Just KeychainError is turned into a status; another exception goes on to the test and fails
    // it. The result of the task is dropped, so this also serves tasks that return nothing.
    try {
        runTask(std::move(task));
    } catch (const KeychainError& error) {
        return error.status;
    }
    return std::nullopt;
}

class KeychainSessionStorageTest : public ::testing::Test {
protected:
    // Shared with the storage, so the test can look inside while the storage uses it. It is
    // declared first because the storage's initialiser needs it.
    std::shared_ptr<FakeKeychain> keychain = std::make_shared<FakeKeychain>();
    KeychainSessionStorage storage { service, keychain };

    std::optional<QByteArray> retrieve() { return runTask(storage.retrieve(key)); }
};

TEST(KeychainSessionStorageStandard, UsesTheApplicationService)
{
    const auto standard = std::dynamic_pointer_cast<KeychainSessionStorage>(KeychainSessionStorage::standard());
    // ASSERT rather than EXPECT, since the pointer is dereferenced next and is null if standard()
    // returns some other storage type.
    ASSERT_TRUE(standard);
    EXPECT_EQ(standard->service(), QStringLiteral("app.orbrin.session"));
}

TEST_F(KeychainSessionStorageTest, StoresInTheDataProtectionKeychainAndReadsBack)
{
    runTask(storage.store(key, session));

    ASSERT_TRUE(keychain->dataProtection.contains(itemKey));
    EXPECT_EQ(keychain->dataProtection.at(itemKey),
        (FakeKeychain::Item { session, KeychainAccessibility::afterFirstUnlockThisDeviceOnly }));
    EXPECT_TRUE(keychain->older.empty());
    EXPECT_EQ(retrieve(), session);
}

TEST_F(KeychainSessionStorageTest, StoringTwiceUpdatesTheExistingItem)
{
    runTask(storage.store(key, "first"));
    // Leaves just the calls of the second store in the record.
    keychain->calls.clear();
    runTask(storage.store(key, "second"));

    // The older copy is removed first, then the add is tried. It answers duplicateItem because of
    // the first store, and that leads to the update.
    EXPECT_EQ(keychain->calls,
        (std::vector<Call> { { Op::remove, false }, { Op::add, true }, { Op::update, true } }));
    EXPECT_EQ(keychain->dataProtection.at(itemKey).data, QByteArray("second"));
    EXPECT_EQ(retrieve(), QByteArray("second"));
}

TEST_F(KeychainSessionStorageTest, StoreDropsTheOlderCopy)
{
    // An old value in the older keychain must not survive a store, or it could later be read in
    // place of the new one.
    keychain->older[itemKey] = { QByteArray("stale") };
    runTask(storage.store(key, session));

    EXPECT_TRUE(keychain->older.empty());
    EXPECT_EQ(retrieve(), session);
}

TEST_F(KeychainSessionStorageTest, SessionOfTheOlderKeychainMovesIntoDataProtection)
{
    // Just the older keychain holds the session, so the first read finds it there, copies it over
    // and deletes the original.
    keychain->older[itemKey] = { session };

    EXPECT_EQ(retrieve(), session);
    EXPECT_TRUE(keychain->older.empty());
    EXPECT_EQ(keychain->dataProtection.at(itemKey).data, session);

    // After the move a read is a single call: the older keychain is not asked once data protection
    // has the item.
    keychain->calls.clear();
    EXPECT_EQ(retrieve(), session);
    EXPECT_EQ(keychain->calls, (std::vector<Call> { { Op::copy, true } }));
}

TEST_F(KeychainSessionStorageTest, FailedMoveKeepsTheOlderCopy)
{
    keychain->older[itemKey] = { session };
    // Makes the write half of the move fail, while reading still works.
    keychain->answer(Op::add, true, KeychainStatus::interactionNotAllowed);

    EXPECT_EQ(retrieve(), session);
    // The older item may go only after the add has succeeded; otherwise a failed move would lose
    // the sole copy of the session. The read itself still returns the session and does not report
    // the failed move.
    EXPECT_EQ(keychain->older.at(itemKey).data, session);
    EXPECT_TRUE(keychain->dataProtection.empty());
}

TEST_F(KeychainSessionStorageTest, OlderItemWithoutBytesIsNone)
{
    // The item is found but holds no bytes. This reads as no session, not as an empty one.
    keychain->older[itemKey] = { std::nullopt };
    EXPECT_EQ(retrieve(), std::nullopt);
}

// A process without the data-protection keychain (always so on Linux), or a
// data-protection keychain that is not available: everything works against
// the older keychain alone.
class WithoutDataProtection : public KeychainSessionStorageTest, public ::testing::WithParamInterface<qint32> { };

TEST_P(WithoutDataProtection, WorksAgainstTheOlderKeychain)
{
    keychain->denyDataProtection(GetParam());

    EXPECT_EQ(retrieve(), std::nullopt);
    runTask(storage.store(key, "first"));
    // The second store meets an existing item in the older keychain and must still replace its
    // value.
    runTask(storage.store(key, "second"));
    EXPECT_EQ(keychain->older.at(itemKey).data, QByteArray("second"));
    EXPECT_EQ(retrieve(), QByteArray("second"));
    EXPECT_EQ(keychain->older.at(itemKey).data, QByteArray("second")); // not moved
    runTask(storage.remove(key));
    EXPECT_TRUE(keychain->older.empty());
    EXPECT_EQ(retrieve(), std::nullopt);
    // By now neither keychain has the item: one refuses and the other answers itemNotFound, which
    // together are still no error.
    runTask(storage.remove(key));
    EXPECT_TRUE(keychain->dataProtection.empty());
}

// Both statuses lead to the older keychain and each runs the whole test. Other refusals are
// covered by the cases further down.
INSTANTIATE_TEST_SUITE_P(KeychainSessionStorage, WithoutDataProtection,
    ::testing::Values(KeychainStatus::missingEntitlement, KeychainStatus::notAvailable));

TEST_F(KeychainSessionStorageTest, MissingKeyIsNoneAndRemovesCleanly)
{
    EXPECT_EQ(retrieve(), std::nullopt);
    // nullopt here means that nothing was thrown, so itemNotFound from both keychains counts as a
    // successful removal.
    EXPECT_EQ(failureOf(storage.remove(key)), std::nullopt);
}

TEST_F(KeychainSessionStorageTest, RemoveDeletesFromBothKeychains)
{
    // The same item in both places, as could be left by a move that stopped before its last step.
    // Removing from one alone would let the session come back at the next read.
    keychain->dataProtection[itemKey] = { session };
    keychain->older[itemKey] = { session };
    runTask(storage.remove(key));

    EXPECT_TRUE(keychain->dataProtection.empty());
    EXPECT_TRUE(keychain->older.empty());
}

// A keychain that refuses a call with any other status: that status reaches
// the caller, and nothing is written elsewhere.
struct RefusalCase {
    // Becomes part of the test's name, so it must be unique and made of characters that googletest
    // allows there.
    const char* name;
    // The forced statuses, each as an operation with its keychain (true for data protection) and
    // the status to answer.
    std::vector<std::pair<std::pair<Op, bool>, qint32>> answers;
    enum { store, retrieve, remove } operation;
    // The status that must be thrown, or none when the operation has to succeed in spite of the
    // refusal.
    std::optional<qint32> failure;
};

// Without this googletest would print the case as raw bytes. It sits in the same namespace as its
// type, where the lookup by argument finds it.
void PrintTo(const RefusalCase& refusal, std::ostream* out)
{
    *out << refusal.name;
}

// Two refusals with opposite effects: this one has to reach the caller, while the one below sends
// the storage on to the older keychain.
constexpr qint32 locked = KeychainStatus::interactionNotAllowed;
constexpr qint32 denied = KeychainStatus::missingEntitlement;

class KeychainRefusal : public KeychainSessionStorageTest, public ::testing::WithParamInterface<RefusalCase> { };

TEST_P(KeychainRefusal, SurfacesTheStatus)
{
    const RefusalCase& c = GetParam();
    // An item under another key, which must outlast each operation. It also makes the count below
    // meaningful: 0 would mean a deletion too many, 2 a write to the wrong keychain.
    keychain->older[{ service, QStringLiteral("other") }] = { QByteArray("unrelated") };
    for (const auto& [call, status] : c.answers)
        keychain->answer(call.first, call.second, status);

    std::optional<qint32> failure;
    switch (c.operation) {
    case RefusalCase::store:
        failure = failureOf(storage.store(key, session));
        break;
    case RefusalCase::retrieve:
        failure = failureOf(storage.retrieve(key));
        break;
    case RefusalCase::remove:
        failure = failureOf(storage.remove(key));
        break;
    }
    // Compared as optionals, so a case that expects success also fails when something is thrown.
    EXPECT_EQ(failure, c.failure);
    EXPECT_TRUE(keychain->dataProtection.empty());
    // Still just the unrelated item, so a refused store has not fallen back to the older keychain.
    EXPECT_EQ(keychain->older.size(), 1u);
}

// Cases with "Older" in the name get past data protection, mostly by denying it, and then meet a
// refusal from the older keychain. StoreUpdateLocked forces duplicateItem on an empty keychain to
// reach the update. The last case expects no failure: data protection is not denied there and
// answers itemNotFound for its empty map, and the locked older keychain is then not reported. In
// RemoveOlderLocked data protection is denied, so the older status counts and is thrown.
INSTANTIATE_TEST_SUITE_P(KeychainSessionStorage, KeychainRefusal,
    ::testing::Values(
        RefusalCase { "StoreLocked", { { { Op::add, true }, locked } }, RefusalCase::store, locked },
        RefusalCase { "StoreUpdateLocked",
            { { { Op::add, true }, KeychainStatus::duplicateItem }, { { Op::update, true }, locked } },
            RefusalCase::store, locked },
        RefusalCase { "StoreOlderLocked", { { { Op::add, true }, denied }, { { Op::add, false }, locked } },
            RefusalCase::store, locked },
        RefusalCase { "StoreOlderUnavailable",
            { { { Op::add, true }, denied }, { { Op::add, false }, KeychainStatus::notAvailable } },
            RefusalCase::store, KeychainStatus::notAvailable },
        RefusalCase { "RetrieveLocked", { { { Op::copy, true }, locked } }, RefusalCase::retrieve, locked },
        RefusalCase { "RetrieveOlderLocked", { { { Op::copy, true }, denied }, { { Op::copy, false }, locked } },
            RefusalCase::retrieve, locked },
        RefusalCase { "RetrieveOlderUnavailable",
            { { { Op::copy, true }, KeychainStatus::itemNotFound },
                { { Op::copy, false }, KeychainStatus::notAvailable } },
            RefusalCase::retrieve, KeychainStatus::notAvailable },
        RefusalCase { "RemoveLocked", { { { Op::remove, true }, locked } }, RefusalCase::remove, locked },
        RefusalCase { "RemoveOlderLocked", { { { Op::remove, true }, denied }, { { Op::remove, false }, locked } },
            RefusalCase::remove, locked },
        RefusalCase { "RemoveOlderFailureAfterDataProtectionSuccess", { { { Op::remove, false }, locked } },
            RefusalCase::remove, std::nullopt }),
    [](const ::testing::TestParamInfo<RefusalCase>& refusal) { return std::string(refusal.param.name); });

TEST(KeychainErrorTest, IsAnOrbrinExceptionCarryingTheStatus)
{
    try {
        // Caught below by its base class, so this also shows that a general handler for
        // OrbrinException would receive it.
        throw KeychainError(-25308);
    } catch (const OrbrinException& error) {
        const auto* keychainError = dynamic_cast<const KeychainError*>(&error);
        ASSERT_NE(keychainError, nullptr);
        EXPECT_EQ(keychainError->status, -25308);
    }
}

// Collects the messages of the keychain category.
class KeychainLog {
public:
    // The list is set before the handler is installed, so the first message already has somewhere
    // to go. The previous handler is kept to be put back.
    KeychainLog() { s_messages = &m_messages; previous = qInstallMessageHandler(&KeychainLog::handle); }
    ~KeychainLog()
    {
        // The reverse of the constructor: the handler goes first, so no new message is directed
        // here once the list is given up.
        qInstallMessageHandler(previous);
        s_messages = nullptr;
    }
    // The static pointer refers to the list inside this very object, and a copy would restore the
    // handler a second time.
    KeychainLog(const KeychainLog&) = delete;
    KeychainLog& operator=(const KeychainLog&) = delete;

    const QStringList& messages() const { return m_messages; }

private:
    static void handle(QtMsgType, const QMessageLogContext& context, const QString& message)
    {
        // Compares the text of the category, not its address, after checking that there is one.
        // Messages of other categories are dropped while the log is active.
        if (s_messages && context.category && QByteArray(context.category) == "orbrin.keychain")
            s_messages->append(message);
    }

    // Static because a Qt message handler is a plain function without a context argument. Hence
    // just one log can be active at a time.
    static inline QStringList* s_messages = nullptr;
    QStringList m_messages;
    QtMessageHandler previous = nullptr;
};

TEST_F(KeychainSessionStorageTest, LogsStatusesButNeverTheSession)
{
    // Data protection is denied before the log starts, so both operations take the path through
    // the older keychain, where statuses are logged.
    keychain->denyDataProtection();
    const KeychainLog log;
    runTask(storage.store(key, session));
    EXPECT_EQ(retrieve(), session);

    // Comparing the whole list leaves no room for a message with the session in it. In the store
    // message, -25300 is itemNotFound from removing an older copy that was not there, and -34018
    // is missingEntitlement from the denied add; the read then logs the same denial.
    EXPECT_EQ(log.messages(),
        (QStringList { QStringLiteral("store: removed older -25300, stored -34018"),
            QStringLiteral("retrieve: -34018") }));
}

} // namespace
