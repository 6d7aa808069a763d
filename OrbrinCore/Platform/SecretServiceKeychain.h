#pragma once

#include "OrbrinCore/Platform/Keychain.h"

// The keychain on Linux: the Secret Service (or KWallet) through QtKeychain.
// Items are stored with the query's service and account; there is no
// data-protection keychain, so every call that asks for it answers
// missingEntitlement without touching anything. The Secret Service has no
// accessibility classes: items live in the user's login collection.
//
// QtKeychain runs its jobs one after another on the thread that first used
// it; call this from the thread with the application's event loop.
class SecretServiceKeychain final : public Keychain {
public:
    QCoro::Task<qint32> add(KeychainQuery query, KeychainItemData data) override;
    QCoro::Task<qint32> update(KeychainQuery query, KeychainItemData data) override;
    QCoro::Task<KeychainCopyResult> copyMatching(KeychainQuery query) override;
    QCoro::Task<qint32> deleteItem(KeychainQuery query) override;
};
