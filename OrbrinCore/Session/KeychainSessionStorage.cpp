/*
 * Stores, reads and deletes session values through two keychains, trying the data-protection one
 * first. Statuses that say it cannot be used lead to the older keychain, while other failures are
 * thrown as KeychainError. Reading also moves a value found only in the older keychain into the
 * newer one, so old items migrate on first use.
 */
#include "OrbrinCore/Session/KeychainSessionStorage.h"

#include "OrbrinCore/Session/KeychainError.h"

#include <QLoggingCategory>

namespace {

// Only statuses are logged here, never a key's value.
Q_LOGGING_CATEGORY(lcKeychain, "orbrin.keychain")

bool dataProtectionUnavailable(qint32 status)
{
    // These two statuses mean that the keychain itself cannot be used, not that a single item
    // failed; only they allow the fallback when storing.
    return status == KeychainStatus::missingEntitlement || status == KeychainStatus::notAvailable;
}

} // namespace

KeychainSessionStorage::KeychainSessionStorage(QString service, std::shared_ptr<Keychain> keychain) :
    m_service(std::move(service)), m_keychain(std::move(keychain))
{
    // Every operation dereferences the keychain without a further check.
    Q_ASSERT(m_keychain);
}

std::shared_ptr<Supabase::SessionStorage> KeychainSessionStorage::standard()
{
    return std::make_shared<KeychainSessionStorage>(QStringLiteral("app.orbrin.session"));
}

KeychainQuery KeychainSessionStorage::query(const QString& key, bool dataProtection) const
{
    return KeychainQuery { m_service, key, dataProtection };
}

QCoro::Task<qint32> KeychainSessionStorage::add(QString key, QByteArray value, bool dataProtection)
{
    const KeychainItemData data { value, KeychainAccessibility::afterFirstUnlockThisDeviceOnly };
    const qint32 status = co_await m_keychain->add(query(key, dataProtection), data);
    // An add does not overwrite, so an existing item is reported as a duplicate and then updated
    // with the same data. The status returned is that of the last call made.
    if (status != KeychainStatus::duplicateItem)
        co_return status;
    co_return co_await m_keychain->update(query(key, dataProtection), data);
}

QCoro::Task<KeychainCopyResult> KeychainSessionStorage::copy(QString key, bool dataProtection)
{
    co_return co_await m_keychain->copyMatching(query(key, dataProtection));
}

QCoro::Task<> KeychainSessionStorage::store(QString key, QByteArray value)
{
    // Drop a copy that an earlier build left in the older keychain; none
    // there is the normal case.
    const qint32 removedOlder = co_await m_keychain->deleteItem(query(key, false));
    // The result of the delete above is only logged and does not stop the write.
    qint32 status = co_await add(key, value, true);
    qCInfo(lcKeychain, "store: removed older %d, stored %d", removedOlder, status);
    if (status == KeychainStatus::success)
        co_return;
    if (dataProtectionUnavailable(status)) {
        // Overwrites the first status, so an error thrown below carries the code of the last
        // attempt.
        status = co_await add(key, value, false);
        if (status == KeychainStatus::success)
            co_return;
    }
    throw KeychainError(status);
}

QCoro::Task<std::optional<QByteArray>> KeychainSessionStorage::retrieve(QString key)
{
    const KeychainCopyResult first = co_await copy(key, true);
    qCInfo(lcKeychain, "retrieve: %d", first.status);
    if (first.status == KeychainStatus::success)
        co_return first.data;
    // Both "not found" and "cannot be used" lead on to the older keychain; any other status is a
    // real failure and must not pass for a missing session.
    if (first.status != KeychainStatus::itemNotFound && !dataProtectionUnavailable(first.status))
        throw KeychainError(first.status);

    const KeychainCopyResult older = co_await copy(key, false);
    if (older.status == KeychainStatus::itemNotFound)
        co_return std::nullopt;
    if (older.status != KeychainStatus::success)
        throw KeychainError(older.status);
    // When the newer keychain is unavailable the older one is the item's proper home, so nothing
    // is moved.
    if (older.data && first.status == KeychainStatus::itemNotFound) {
        // The item lives only in the older keychain: move it. The older copy
        // goes only once the new one is written, so a failed write loses
        // nothing.
        const qint32 moved = co_await add(key, *older.data, true);
        // A failed move is not reported: the value is still returned, the older copy stays, and
        // the next retrieve tries again.
        if (moved == KeychainStatus::success)
            co_await m_keychain->deleteItem(query(key, false));
    }
    co_return older.data;
}

QCoro::Task<> KeychainSessionStorage::remove(QString key)
{
    const qint32 fromDataProtection = co_await m_keychain->deleteItem(query(key, true));
    // Runs before the first status is judged, so an error status from one keychain does not keep
    // the other from being cleared.
    const qint32 fromOlder = co_await m_keychain->deleteItem(query(key, false));
    if (fromDataProtection == KeychainStatus::success || fromDataProtection == KeychainStatus::itemNotFound)
        co_return;
    // The older keychain's status decides the outcome only where the newer one is unavailable.
    if (!dataProtectionUnavailable(fromDataProtection))
        throw KeychainError(fromDataProtection);
    if (fromOlder != KeychainStatus::success && fromOlder != KeychainStatus::itemNotFound)
        throw KeychainError(fromOlder);
}
