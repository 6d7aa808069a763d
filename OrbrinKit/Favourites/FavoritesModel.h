#pragma once

#include "OrbrinCore/Items/SpaceItem.h"
#include "OrbrinCore/Records/Space.h"
#include "OrbrinCore/Sidebars/SidebarDragPayload.h"

#include <QCoroTask>
#include <QObject>
#include <QStringList>

#include <algorithm>

#include <exception>
#include <memory>
#include <optional>

// One favourite of the person: a space, or an item of a space.
struct FavoriteEntry {
    QString id;
    Space space;
    std::optional<SpaceItem> item;
    QString position;

    bool operator==(const FavoriteEntry&) const = default;
};

// Where the favourites are kept.
class FavoritesStore {
public:
    virtual ~FavoritesStore() = default;
    virtual QCoro::Task<> setPosition(QString id, QString position) = 0;
    virtual QCoro::Task<> remove(QString id) = 0;
};

// The person's favourites in their stored order. Main thread.
class FavoritesModel final : public QObject {
    Q_OBJECT

public:
    explicit FavoritesModel(FavoritesStore* store, QObject* parent = nullptr);

    const QList<FavoriteEntry>& entries() const { return m_entries; }
    void setEntries(QList<FavoriteEntry> entries);
    bool contains(const QString& spaceId, const std::optional<QString>& itemId) const;

    // The last failure of a write, if any.
    std::exception_ptr error() const { return m_error; }
    // The favourite removed last, for undo.
    const std::optional<FavoriteEntry>& undo() const { return m_undo; }

    QCoro::Task<> remove(FavoriteEntry entry);
    // Moves `id` right before or after `target` with a position between its new neighbours.
    QCoro::Task<> move(QString id, QString target, SidebarDropPlace place);
    // Moves `id` one place up (-1) or down (+1) in the shown list `ids`.
    QCoro::Task<> shift(QString id, int offset, QStringList ids);

signals:
    void changed();

private:
    qsizetype indexOf(const QString& id) const;

    FavoritesStore* m_store;
    QList<FavoriteEntry> m_entries;
    std::optional<FavoriteEntry> m_undo;
    std::exception_ptr m_error;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
