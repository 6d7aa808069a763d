// The real keychain store against a Secret Service (gnome-keyring in a private
// D-Bus session, see ./dev). Skipped where no Secret Service runs on the
// session bus (the test never starts one itself), unless
// ORBRIN_KEYCHAIN_REQUIRED is set: then a missing service is a failure.

#include "OrbrinCore/Platform/SecretServiceKeychain.h"
#include "OrbrinCore/Session/KeychainError.h"
#include "OrbrinCore/Session/KeychainSessionStorage.h"
#include "tests/support/RunTask.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QUuid>

#include <gtest/gtest.h>

using TestSupport::runTask;

// Lets googletest print a readable result when a comparison fails. It is found through the
// namespace of its argument, so it has to stay outside the unnamed namespace below.
static void PrintTo(const KeychainCopyResult& result, std::ostream* out)
{
    *out << "status " << result.status << (result.data ? ", data " + result.data->toStdString() : ", no data");
}

namespace {

const QString secretsService = QStringLiteral("org.freedesktop.secrets");

bool secretServiceReachable()
{
    // Checked before sessionBus(), because connecting without an address could make the D-Bus
    // library launch a bus of its own.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return false;
    const QDBusConnection bus = QDBusConnection::sessionBus();
    // Without a connection there is no bus daemon to ask, so the pointer stays null and the answer
    // is no.
    const QDBusConnectionInterface* daemon = bus.isConnected() ? bus.interface() : nullptr;
    if (!daemon)
        return false;
    // Asks whether the name has an owner now; a service that could merely be started on demand
    // counts as absent. If the call itself fails, value() gives false.
    return daemon->isServiceRegistered(secretsService).value();
}

class KeychainIntegration : public ::testing::Test {
protected:
    // Both macros return from SetUp, and googletest then leaves out the test body. A variable that
    // is set but empty counts as not set.
    void SetUp() override
    {
        if (secretServiceReachable())
            return;
        if (!qEnvironmentVariableIsEmpty("ORBRIN_KEYCHAIN_REQUIRED"))
            GTEST_FAIL() << "no Secret Service on the session bus";
        GTEST_SKIP() << "no Secret Service on the session bus";
    }

    // A service and key of their own, so that a run inside a real desktop
    // session never touches the application's items.
    const QString service = QStringLiteral("app.orbrin.session.integration-test");
    // A new key for each test object, so a test starts without an item even if an earlier run
    // stopped before its clean-up.
    const QString key = QStringLiteral("session-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
};

TEST_F(KeychainIntegration, StoresRetrievesOverwritesAndRemoves)
{
    KeychainSessionStorage storage(service);
    // The length is given because the data holds a zero byte, where a plain C string would end. It
    // adds up to 13 bytes of JSON, the three bytes 00, ff and 01, and 7 of text: 23.
    const QByteArray first("{\"token\":\"a\"}\0\xff\x01 binary", 23);
    // Longer than the first value and with a line break and a two-byte character at its end, 4099
    // bytes in all, so a cut or re-encoded value would show.
    const QByteArray second = QByteArray(4096, 'x') + "\n\xc3\xa9";

    EXPECT_EQ(runTask(storage.retrieve(key)), std::nullopt);
    runTask(storage.store(key, first));
    EXPECT_EQ(runTask(storage.retrieve(key)), first);
    runTask(storage.store(key, second));
    EXPECT_EQ(runTask(storage.retrieve(key)), second);
    runTask(storage.remove(key));
    EXPECT_EQ(runTask(storage.retrieve(key)), std::nullopt);
    // Removing a key that is already gone must not throw.
    runTask(storage.remove(key));
}

TEST_F(KeychainIntegration, SecretServiceAnswersKeychainStatuses)
{
    SecretServiceKeychain keychain;
    // The last field picks the keychain: false for the older one, true for data protection. Both
    // queries name the same service and key, so an item leaking from one to the other would be
    // noticed.
    const KeychainQuery older { service, key, false };
    const KeychainQuery dataProtection { service, key, true };
    const KeychainItemData one { "one" };
    const KeychainItemData two { "two" };

    // These three run before the first add, while the key is still unused.
    EXPECT_EQ(runTask(keychain.update(older, one)), KeychainStatus::itemNotFound);
    EXPECT_EQ(runTask(keychain.deleteItem(older)), KeychainStatus::itemNotFound);
    EXPECT_EQ(runTask(keychain.copyMatching(older)), (KeychainCopyResult { KeychainStatus::itemNotFound, {} }));

    EXPECT_EQ(runTask(keychain.add(older, one)), KeychainStatus::success);
    // The refused add must leave the stored value alone, which the next line confirms by still
    // reading "one".
    EXPECT_EQ(runTask(keychain.add(older, two)), KeychainStatus::duplicateItem);
    EXPECT_EQ(runTask(keychain.copyMatching(older)), (KeychainCopyResult { KeychainStatus::success, "one" }));
    EXPECT_EQ(runTask(keychain.update(older, two)), KeychainStatus::success);
    EXPECT_EQ(runTask(keychain.copyMatching(older)), (KeychainCopyResult { KeychainStatus::success, "two" }));

    // No data-protection keychain here, and asking for it changes nothing.
    EXPECT_EQ(runTask(keychain.add(dataProtection, one)), KeychainStatus::missingEntitlement);
    EXPECT_EQ(runTask(keychain.update(dataProtection, one)), KeychainStatus::missingEntitlement);
    EXPECT_EQ(runTask(keychain.deleteItem(dataProtection)), KeychainStatus::missingEntitlement);
    EXPECT_EQ(runTask(keychain.copyMatching(dataProtection)),
        (KeychainCopyResult { KeychainStatus::missingEntitlement, {} }));
    EXPECT_EQ(runTask(keychain.copyMatching(older)), (KeychainCopyResult { KeychainStatus::success, "two" }));

    // Also the clean-up: the item lives in a real service and would outlast the test.
    EXPECT_EQ(runTask(keychain.deleteItem(older)), KeychainStatus::success);
    EXPECT_EQ(runTask(keychain.copyMatching(older)), (KeychainCopyResult { KeychainStatus::itemNotFound, {} }));
}

} // namespace
