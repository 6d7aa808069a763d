#include "OrbrinCore/Platform/SecretServiceKeychain.h"

#include <QCoroSignal>

#include <qt6keychain/keychain.h>

namespace {

qint32 statusOf(QKeychain::Error error)
{
    switch (error) {
    case QKeychain::NoError:
        return KeychainStatus::success;
    case QKeychain::EntryNotFound:
        return KeychainStatus::itemNotFound;
    case QKeychain::NoBackendAvailable:
        return KeychainStatus::notAvailable;
    case QKeychain::AccessDenied: // e.g. a locked collection
        return KeychainStatus::interactionNotAllowed;
    case QKeychain::AccessDeniedByUser:
        return KeychainStatus::userCanceled;
    case QKeychain::NotImplemented:
        return KeychainStatus::unimplemented;
    case QKeychain::CouldNotDeleteEntry:
    case QKeychain::OtherError:
        break;
    }
    return KeychainStatus::internalComponent;
}

template <class J>
std::unique_ptr<J> makeJob(const KeychainQuery& query)
{
    auto job = std::make_unique<J>(query.service);
    job->setAutoDelete(false);
    // Never keep a secret in a plain settings file when no keychain answers.
    job->setInsecureFallback(false);
    job->setKey(query.account);
    return job;
}

// Starts the job and waits for it without blocking the thread.
QCoro::Task<qint32> run(QKeychain::Job* job)
{
    job->start(); // queued: the job cannot finish before we wait for it
    co_await qCoro(job, &QKeychain::Job::finished);
    co_return statusOf(job->error());
}

QCoro::Task<KeychainCopyResult> read(KeychainQuery query)
{
    auto job = makeJob<QKeychain::ReadPasswordJob>(query);
    const qint32 status = co_await run(job.get());
    if (status != KeychainStatus::success)
        co_return KeychainCopyResult { status, std::nullopt };
    co_return KeychainCopyResult { status, job->binaryData() };
}

QCoro::Task<qint32> write(KeychainQuery query, QByteArray value)
{
    auto job = makeJob<QKeychain::WritePasswordJob>(query);
    job->setBinaryData(value);
    co_return co_await run(job.get());
}

} // namespace

// The Secret Service replaces an item with the same attributes on every
// write; the lookups before a write give add and update their keychain
// meaning (duplicate item, item not found).
QCoro::Task<qint32> SecretServiceKeychain::add(KeychainQuery query, KeychainItemData data)
{
    if (query.dataProtection)
        co_return KeychainStatus::missingEntitlement;
    const auto existing = co_await read(query);
    if (existing.status == KeychainStatus::success)
        co_return KeychainStatus::duplicateItem;
    if (existing.status != KeychainStatus::itemNotFound)
        co_return existing.status;
    co_return co_await write(query, data.valueData);
}

QCoro::Task<qint32> SecretServiceKeychain::update(KeychainQuery query, KeychainItemData data)
{
    if (query.dataProtection)
        co_return KeychainStatus::missingEntitlement;
    const auto existing = co_await read(query);
    if (existing.status != KeychainStatus::success)
        co_return existing.status;
    co_return co_await write(query, data.valueData);
}

QCoro::Task<KeychainCopyResult> SecretServiceKeychain::copyMatching(KeychainQuery query)
{
    if (query.dataProtection)
        co_return KeychainCopyResult { KeychainStatus::missingEntitlement, std::nullopt };
    co_return co_await read(query);
}

QCoro::Task<qint32> SecretServiceKeychain::deleteItem(KeychainQuery query)
{
    if (query.dataProtection)
        co_return KeychainStatus::missingEntitlement;
    // The Secret Service reports success for a missing item; look first so
    // that a missing item answers itemNotFound as the keychain does.
    const auto existing = co_await read(query);
    if (existing.status != KeychainStatus::success)
        co_return existing.status;
    auto job = makeJob<QKeychain::DeletePasswordJob>(query);
    co_return co_await run(job.get());
}

std::shared_ptr<Keychain> Keychain::system()
{
    static const auto keychain = std::make_shared<SecretServiceKeychain>();
    return keychain;
}
