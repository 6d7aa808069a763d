#pragma once

#include "OrbrinCore/API/OrbrinError.h"
#include "OrbrinCore/Repositories/FavoritesRepository.h"
#include "OrbrinCore/Sidebars/SidebarDragPayload.h"
#include "OrbrinKit/Workplace/Workplace.h"

#include <QCoroTask>
#include <QObject>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <optional>

// The favourites of one organisation.
struct FavoriteSection {
    Organization org;
    QList<FavoriteEntry> entries;
    bool operator==(const FavoriteSection&) const = default;
};

// The person's favourites in their stored order, with an undo of the last
// removal. Writes change the list first and put it back when they fail;
// failures are stored in `error` and never thrown. Main thread.
class FavoritesModel final : public QObject {
    Q_OBJECT

public:
    explicit FavoritesModel(Workplace workplace, QObject* parent = nullptr);
    ~FavoritesModel() override;

    const Workplace& workplace() const { return m_workplace; }
    const QList<FavoriteEntry>& entries() const { return m_entries; }
    void setEntries(QList<FavoriteEntry> entries) { set(m_entries, std::move(entries)); }
    // True once a load has succeeded.
    bool loaded() const { return m_loaded; }
    // The last failure; only the page that shows it clears it.
    const std::optional<OrbrinError>& error() const { return m_error; }
    void setError(std::optional<OrbrinError> error) { set(m_error, std::move(error)); }
    // The favourite whose removal can be undone (the first of a bulk removal).
    const std::optional<FavoriteEntry>& removed() const { return m_removed; }
    // Every favourite that the last successful removal took away.
    const QList<FavoriteEntry>& removedAll() const { return m_removedAll; }
    // The change counter's version that the list last caught up with.
    qint64 seenChanges() const { return m_seenChanges; }

    // The search text typed by the user.
    const QString& query() const { return m_query; }
    void setQuery(QString query) { set(m_query, std::move(query)); }
    // The favourites that match the query, grouped by organisation: the
    // current one first, the others by name.
    QList<FavoriteSection> sections() const;
    // The web address of the favourite's space or item.
    QUrl link(const FavoriteEntry& entry) const;

    // Whether the space (no item id) or the item of the space is a favourite.
    bool contains(const QString& spaceId, const std::optional<QString>& itemId) const;

    QCoro::Task<> load();
    // Loads again when loaded and the shared change counter moved since.
    QCoro::Task<> refreshIfNeeded();
    // Removes the item's favourite when there is one, else adds one and reloads.
    QCoro::Task<> toggle(QString spaceId, QString itemId);
    QCoro::Task<> remove(FavoriteEntry entry);
    QCoro::Task<> removeAll(QList<FavoriteEntry> list);
    // Puts back what the last removal took away, then reloads.
    QCoro::Task<> undoRemove();
    void clearUndo();
    // Moves `id` right before or after `target` with a position between its new neighbours.
    QCoro::Task<> move(QString id, QString target, SidebarDropPlace place);
    // Moves `id` one place up (-1) or down (+1) in the shown list `ids`.
    QCoro::Task<> shift(QString id, int offset, QStringList ids);

signals:
    void changed();

private:
    template <class T>
    void set(T& member, T value)
    {
        if (member == value)
            return;
        member = std::move(value);
        emit changed();
    }
    qsizetype indexOf(const QString& id) const;
    void fail(std::exception_ptr failure);
    // Bumps the shared counter and records the new version as seen, so that
    // only the other lists reload.
    void bumpSeen();
    FavoritesRepository repository() const { return FavoritesRepository(m_workplace.backend); }

    Workplace m_workplace;
    QList<FavoriteEntry> m_entries;
    bool m_loaded = false;
    QString m_query;
    std::optional<OrbrinError> m_error;
    std::optional<FavoriteEntry> m_removed;
    QList<FavoriteEntry> m_removedAll;
    qint64 m_seenChanges = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
