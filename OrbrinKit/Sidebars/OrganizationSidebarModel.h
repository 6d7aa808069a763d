#pragma once

#include "OrbrinCore/Repositories/SidebarOrderRepository.h"
#include "OrbrinCore/Sidebars/SidebarDragPayload.h"
#include "OrbrinKit/Favourites/FavoritesModel.h"
#include "OrbrinKit/Sidebars/SidebarPlace.h"
#include "OrbrinKit/Spaces/SpacesLibraryModel.h"
#include "OrbrinKit/Workplace/WorkChanges.h"
#include "OrbrinKit/Workplace/Workplace.h"
#include "SupabaseClient/Cancellation.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>

#include <memory>

class QSettings;

// One space as the organisation sidebar lists it.
struct SidebarSpaceEntry {
    QString id;
    QString name;
    std::optional<QString> client;
    bool favorite = false;
    std::optional<QString> visitedAt;
    std::optional<QString> color;
    std::optional<QString> icon;
    SpaceKind kind = SpaceKind::client;
    bool unread = false;
    bool operator==(const SidebarSpaceEntry&) const = default;

    static SidebarSpaceEntry fromSpace(const Space& space);
    static SidebarSpaceEntry fromCard(const SpacesCard& card);
    // The organisation's active spaces of the account.
    static QList<SidebarSpaceEntry> fromAccount(const Account& account, const QString& orgId);
    // The library's active cards once it has loaded, else the workplace's active spaces.
    static QList<SidebarSpaceEntry> build(const SpacesLibraryModel* library, const Workplace& workplace);
};

// Keeps the person's order of the spaces group on the backend.
class SpaceOrderStore {
public:
    virtual ~SpaceOrderStore() = default;
    virtual QCoro::Task<std::optional<QStringList>> load(QString userId, QString orgId,
                                                         Supabase::CancelToken token = {}) = 0;
    virtual QCoro::Task<> save(QStringList ids, QString userId, QString orgId, Supabase::CancelToken token = {}) = 0;
};

class RepositorySpaceOrderStore final : public SpaceOrderStore {
public:
    explicit RepositorySpaceOrderStore(std::shared_ptr<Backend> backend) : m_repository(std::move(backend)) { }
    QCoro::Task<std::optional<QStringList>> load(QString userId, QString orgId, Supabase::CancelToken token = {}) override
    {
        return m_repository.load(SidebarOrderRepository::List::spaces, std::move(userId), std::move(orgId),
                                 std::move(token));
    }
    QCoro::Task<> save(QStringList ids, QString userId, QString orgId, Supabase::CancelToken token = {}) override
    {
        return m_repository.save(std::move(ids), SidebarOrderRepository::List::spaces, std::move(userId),
                                 std::move(orgId), std::move(token));
    }

private:
    SidebarOrderRepository m_repository;
};

// The organisation sidebar: top destinations, module apps, the person's
// spaces in their own order, trash and search results.
class OrganizationSidebarModel : public QObject {
    Q_OBJECT

public:
    struct Row {
        enum class Kind { destination, app, space, allSpaces };
        Kind kind = Kind::destination;
        QString title;
        QString icon;
        SidebarRoute route;
        int count = 0;
        bool unread = false;
        bool disclosure = false;
        QString identifier;
        QString spaceId;
        // A space row's stored colour (a LabelColor raw value or anything else).
        std::optional<QString> color;
        bool operator==(const Row&) const = default;
    };
    struct Badges {
        int inbox = 0;
        int chat = 0;
        int due = 0;
        bool operator==(const Badges&) const = default;
    };

    // One row of the favourites group.
    struct FavoriteRow {
        QString id;
        QString title;
        QString tooltip;
        SidebarRoute route;
        // Icon raw name: the space's stored icon (none: the tile's default) or the item kind's icon.
        std::optional<QString> icon;
        bool spaceIcon = false;
        // Filled where the icon has a filled variant (space favourites only).
        bool filled = false;
        // LabelColor raw value for a space, the colour asset "InkMuted" for an item.
        QString tint;
        bool canCopyLink = false;
        bool moveItems = false;
        bool canMoveUp = false;
        bool canMoveDown = false;
        bool operator==(const FavoriteRow&) const = default;
    };

    static constexpr int shownSpaces = 5;
    static constexpr const char* spacesFoldedKey = "orbrin.mac.sidebar.folded.spaces";
    static constexpr const char* favoritesFoldedKey = "orbrin.mac.sidebar.folded.favorites";
    static QString spaceOrderKey(const QString& userId, const QString& orgId)
    {
        return QStringLiteral("orbrin.mac.sidebar.spaceOrder.") + userId + QLatin1Char('.') + orgId;
    }

    OrganizationSidebarModel(Workplace workplace, QList<AvailableApp> apps, SidebarNavigation* navigation,
                             QSettings* defaults, SpaceOrderStore* orders, QObject* parent = nullptr);
    ~OrganizationSidebarModel() override;

    const Workplace& workplace() const { return m_workplace; }
    const QList<AvailableApp>& apps() const { return m_apps; }

    void setBadges(Badges badges);
    // The spaces of the library; `libraryLoaded` switches to the library's order.
    void setSpaces(QList<SidebarSpaceEntry> entries, bool libraryLoaded);
    const QList<SidebarSpaceEntry>& spaceEntries() const { return m_entries; }

    // The spaces library that feeds the spaces group and the row menus; none:
    // the account's spaces.
    void setLibrary(SpacesLibraryModel* library);
    SpacesLibraryModel* library() const { return m_library; }

    // Whether the person may create spaces (the spaces library says so once loaded).
    bool canCreateSpaces() const { return m_canCreateSpaces; }
    void setCanCreateSpaces(bool can);
    // The space's address in the web app.
    std::optional<QString> spaceLink(const QString& spaceId) const;

    // The favourites group reads and reorders this model; none: no group.
    void setFavorites(FavoritesModel* favorites);
    FavoritesModel* favorites() const { return m_favorites; }
    // Favourites in active spaces of the organisation, in the model's order.
    QList<FavoriteEntry> visibleFavorites() const;
    // `list`: the ids of the group's rows (empty in search results).
    FavoriteRow favoriteRow(const FavoriteEntry& favorite, const QStringList& list) const;
    // Drop of `draggedId` before or after `target`; false when refused.
    bool moveFavorite(const QString& draggedId, const FavoriteEntry& target, SidebarDropPlace place);
    void shiftFavorite(const QString& id, int offset, const QStringList& list);
    void removeFavorite(const FavoriteEntry& favorite);
    // The favourite's address in the web app; none when the account lacks its space.
    std::optional<QString> favoriteLink(const FavoriteEntry& favorite) const;
    bool favoritesFolded() const;
    void setFavoritesFolded(bool folded);

    bool spacesFolded() const;
    void setSpacesFolded(bool folded);

    std::optional<SidebarRoute> selection() const;
    QStringList topDestinations() const;
    QList<Row> topRows() const;
    QList<Row> appRows() const;
    QList<Row> spaceRows() const;
    Row allSpacesRow() const;
    Row trashRow() const;
    QList<SidebarSpaceEntry> orderedSpaces() const;

    struct SearchResults {
        QList<Row> destinations;
        QList<Row> apps;
        QList<Row> spaces;
        QList<FavoriteEntry> favorites;
        bool empty() const
        {
            return destinations.isEmpty() && apps.isEmpty() && spaces.isEmpty() && favorites.isEmpty();
        }
    };
    SearchResults search(const QString& query) const;
    // The first match to open on Return.
    std::optional<SidebarRoute> submit(const QString& query) const;

    bool moveSpace(const QString& draggedId, const QString& targetId, SidebarDropPlace place);
    void shiftSpace(const QString& id, int offset);
    QStringList storedOrder() const;

    QCoro::Task<> syncSpaceOrder();

signals:
    void changed();

private:
    Row destinationRow(const QString& name) const;
    Row spaceRow(const SidebarSpaceEntry& entry) const;
    void saveSpaceOrder(const QStringList& visible);

    Workplace m_workplace;
    QList<AvailableApp> m_apps;
    QPointer<SidebarNavigation> m_navigation;
    QSettings* m_defaults;
    SpaceOrderStore* m_orders;
    QPointer<FavoritesModel> m_favorites;
    QPointer<SpacesLibraryModel> m_library;
    QMetaObject::Connection m_libraryConnection;
    Badges m_badges;
    QList<SidebarSpaceEntry> m_entries;
    bool m_libraryLoaded = false;
    bool m_canCreateSpaces = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    // Ends a pending order synchronisation when the model goes away.
    Supabase::CancellationSource m_syncCancel;
};
