#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <optional>

// The generic-password calls of the user's keychain, as the session store
// needs them. Every call answers a keychain status code instead of throwing,
// so that callers can tell the statuses apart and fall back.

namespace KeychainStatus {

inline constexpr qint32 success = 0;
inline constexpr qint32 itemNotFound = -25300;
inline constexpr qint32 duplicateItem = -25299;
// The keychain (or the service behind it) cannot be reached.
inline constexpr qint32 notAvailable = -25291;
// The process may not use the data-protection keychain.
inline constexpr qint32 missingEntitlement = -34018;
// The keychain is locked and may not be unlocked now, or access was refused.
inline constexpr qint32 interactionNotAllowed = -25308;
// The user cancelled or refused the access.
inline constexpr qint32 userCanceled = -128;
// The keychain has no such operation.
inline constexpr qint32 unimplemented = -4;
// Any other failure of the keychain.
inline constexpr qint32 internalComponent = -2070;

} // namespace KeychainStatus

enum class KeychainAccessibility {
    afterFirstUnlockThisDeviceOnly,
};

// The attributes that find one generic-password item. `dataProtection` asks
// for the data-protection keychain; without it the older keychain is meant.
struct KeychainQuery {
    QString service;
    QString account;
    bool dataProtection = false;
    bool operator==(const KeychainQuery&) const = default;
};

// What an add or an update writes into an item.
struct KeychainItemData {
    QByteArray valueData;
    KeychainAccessibility accessibility = KeychainAccessibility::afterFirstUnlockThisDeviceOnly;
    bool operator==(const KeychainItemData&) const = default;
};

struct KeychainCopyResult {
    qint32 status = KeychainStatus::success;
    std::optional<QByteArray> data; // the item's bytes, when the lookup returned any
    bool operator==(const KeychainCopyResult&) const = default;
};

class Keychain {
public:
    virtual ~Keychain() = default;

    // Adds a new item; duplicateItem when an item of the query exists.
    virtual QCoro::Task<qint32> add(KeychainQuery query, KeychainItemData data) = 0;
    // Overwrites the item of the query; itemNotFound when there is none.
    virtual QCoro::Task<qint32> update(KeychainQuery query, KeychainItemData data) = 0;
    // Looks up the one item of the query and returns its data.
    virtual QCoro::Task<KeychainCopyResult> copyMatching(KeychainQuery query) = 0;
    // Deletes the item of the query.
    virtual QCoro::Task<qint32> deleteItem(KeychainQuery query) = 0;

    // The keychain of this platform.
    static std::shared_ptr<Keychain> system();
};
