#pragma once

#include "OrbrinCore/Base/Hashing.h"
#include "OrbrinCore/Items/SpaceItem.h"
#include "OrbrinCore/Records/Space.h"
#include "SupabaseClient/Cancellation.h"

#include <QCoroTask>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class Backend;
struct Account;

// One favourite of the person: a whole space, or an item of a space.
struct FavoriteEntry {
    QString id;
    Space space;
    std::optional<SpaceItem> item;
    QString position;

    // The item's title for an item favourite, else the space's name.
    const QString& title() const { return item ? item->title : space.name; }

    bool operator==(const FavoriteEntry&) const = default;
};

inline size_t qHash(const FavoriteEntry& e, size_t seed = 0)
{
    return Hashing::values(seed, e.id, e.space, e.item, e.position);
}

// The signed-in person's favourites in the hosted backend's table "favorites".
// Keeps no state: callers hold the lists, change them optimistically and
// reload. Failures of the backend client and of decoding reach the caller
// unchanged.
class FavoritesRepository {
public:
    // The item row embedded through "item_id".
    struct ItemRef {
        QString title;
        QString kind;
        std::optional<QString> archivedAt;
        std::optional<QString> updatedAt;
        template <class F>
        static void fields(F& f)
        {
            f("title", &ItemRef::title);
            f("kind", &ItemRef::kind);
            f("archivedAt", &ItemRef::archivedAt);
            f("updatedAt", &ItemRef::updatedAt);
        }
        bool operator==(const ItemRef&) const = default;
    };

    // One row of the list's answer.
    struct Row {
        QString id;
        QString workspaceId;
        std::optional<QString> itemId;
        QString position;
        std::optional<ItemRef> items;
        template <class F>
        static void fields(F& f)
        {
            f("id", &Row::id);
            f("workspaceId", &Row::workspaceId);
            f("itemId", &Row::itemId);
            f("position", &Row::position);
            f("items", &Row::items);
        }
        bool operator==(const Row&) const = default;
    };

    explicit FavoritesRepository(std::shared_ptr<Backend> backend);

    // The person's favourites in stored order, each paired with one of the
    // account's spaces; rows of unknown spaces and of hidden or archived items
    // are left out.
    QCoro::Task<QList<FavoriteEntry>> list(Account account, Supabase::CancelToken token = {}) const;
    // Stores a favourite of the item after the person's last one.
    QCoro::Task<> add(QString workspaceId, QString itemId, QString userId, Supabase::CancelToken token = {}) const;
    // Fails with OrbrinError::forbidden when no row changed.
    QCoro::Task<> move(QString id, QString position, Supabase::CancelToken token = {}) const;
    // Fails with OrbrinError::forbidden when no row was deleted.
    QCoro::Task<> remove(QString id, Supabase::CancelToken token = {}) const;
    // The ids that were deleted; nothing is sent for no ids.
    QCoro::Task<QSet<QString>> removeMany(QStringList ids, Supabase::CancelToken token = {}) const;
    // Stores the entry again under a new row id.
    QCoro::Task<> restore(FavoriteEntry entry, QString userId, Supabase::CancelToken token = {}) const;
    // Stores the entries again in one request; nothing is sent for none.
    QCoro::Task<> restoreMany(QList<FavoriteEntry> entries, QString userId, Supabase::CancelToken token = {}) const;

private:
    std::shared_ptr<Backend> m_backend;
};
