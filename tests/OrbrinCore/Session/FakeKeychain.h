/*
 * Stands in for the system keychain in tests, keeping items in two maps that a test can fill and
 * inspect directly. Each operation first passes through one gate, which records the call and may
 * return a forced status; without one, the operation goes on to the map chosen by the query's
 * dataProtection flag. A forced status leaves both maps untouched.
 */
#pragma once

#include "OrbrinCore/Platform/Keychain.h"

#include <map>
#include <optional>
#include <utility>
#include <vector>

// Both keychains in memory, with the add/update/copy/delete rules of the real
// one. Any call can be told to answer a given status instead (a locked
// keychain, a process without the data-protection entitlement); every call
// is recorded.
class FakeKeychain final : public Keychain {
public:
    enum class Op { add, update, copy, remove };

    struct Item {
        // Empty when the item exists but carries no bytes, which is a different state from an item
        // that is missing.
        std::optional<QByteArray> data;
        KeychainAccessibility accessibility = KeychainAccessibility::afterFirstUnlockThisDeviceOnly;
        bool operator==(const Item&) const = default;
    };

    struct Call {
        Op op;
        bool dataProtection;
        bool operator==(const Call&) const = default;
    };

    using Items = std::map<std::pair<QString, QString>, Item>; // by service and account

    Items dataProtection; // the data-protection keychain
    Items older; // the older keychain
    // Forced statuses, by operation and by whether the data-protection keychain is meant. An entry
    // is not used up by a call: it holds until it is replaced.
    std::map<std::pair<Op, bool>, qint32> answers;
    // In call order, with forced calls included, so a test can compare whole sequences. Tests
    // clear it to leave out their own preparation.
    std::vector<Call> calls;

    void answer(Op op, bool inDataProtection, qint32 status) { answers[{ op, inDataProtection }] = status; }

    // Makes the data-protection keychain refuse all four operations with the same status. The
    // older keychain goes on working.
    void denyDataProtection(qint32 status = KeychainStatus::missingEntitlement)
    {
        for (const Op op : { Op::add, Op::update, Op::copy, Op::remove })
            answer(op, true, status);
    }

    // The query and the data are taken by value, so the coroutine owns its copies and does not
    // depend on the caller's objects while it runs.
    QCoro::Task<qint32> add(KeychainQuery query, KeychainItemData data) override
    {
        if (const auto forced = enter(Op::add, query))
            co_return *forced;
        auto& items = keychain(query);
        // An existing item is left as it was; the caller has to follow up with update to change
        // it.
        if (items.contains(key(query)))
            co_return KeychainStatus::duplicateItem;
        items[key(query)] = Item { data.valueData, data.accessibility };
        co_return KeychainStatus::success;
    }

    QCoro::Task<qint32> update(KeychainQuery query, KeychainItemData data) override
    {
        if (const auto forced = enter(Op::update, query))
            co_return *forced;
        auto& items = keychain(query);
        const auto found = items.find(key(query));
        // Update never creates an item, which keeps it the counterpart of add.
        if (found == items.end())
            co_return KeychainStatus::itemNotFound;
        // Replaces the whole item, so the accessibility is overwritten along with the bytes.
        found->second = Item { data.valueData, data.accessibility };
        co_return KeychainStatus::success;
    }

    QCoro::Task<KeychainCopyResult> copyMatching(KeychainQuery query) override
    {
        if (const auto forced = enter(Op::copy, query))
            co_return KeychainCopyResult { *forced, std::nullopt };
        auto& items = keychain(query);
        const auto found = items.find(key(query));
        if (found == items.end())
            co_return KeychainCopyResult { KeychainStatus::itemNotFound, std::nullopt };
        // Success can come with no data, when the stored item has no bytes.
        co_return KeychainCopyResult { KeychainStatus::success, found->second.data };
    }

    QCoro::Task<qint32> deleteItem(KeychainQuery query) override
    {
        if (const auto forced = enter(Op::remove, query))
            co_return *forced;
        // erase returns the number of removed entries, so 0 means there was no such item.
        if (keychain(query).erase(key(query)) == 0)
            co_return KeychainStatus::itemNotFound;
        co_return KeychainStatus::success;
    }

private:
    static std::pair<QString, QString> key(const KeychainQuery& query) { return { query.service, query.account }; }

    Items& keychain(const KeychainQuery& query) { return query.dataProtection ? dataProtection : older; }

    // Must be the first step of each operation. It records the call before it looks for a forced
    // status, so refused calls show up in the record as well. Returns nullopt when the operation
    // should run normally.
    std::optional<qint32> enter(Op op, const KeychainQuery& query)
    {
        calls.push_back({ op, query.dataProtection });
        const auto found = answers.find({ op, query.dataProtection });
        if (found == answers.end())
            return std::nullopt;
        return found->second;
    }
};
