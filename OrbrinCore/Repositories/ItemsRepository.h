#pragma once

#include "OrbrinCore/JSON/EnumText.h"
#include "OrbrinCore/JSON/JSONValue.h"
#include "OrbrinCore/Spaces/SpacesVisibility.h"
#include "SupabaseClient/Cancellation.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QMap>
#include <QStringList>

#include <array>
#include <memory>
#include <optional>

class Backend;

// Everything done to the items of a space: the own API's item writes, and
// the order keys and parents in the hosted backend's table "items".
class ItemsRepository {
public:
    // Ids per filter of a table read.
    static constexpr qsizetype chunkSize = 100;
    // Ids per own-API request.
    static constexpr qsizetype apiChunkSize = 200;

    enum class NewKind { doc, note, list, database, folder };

    explicit ItemsRepository(std::shared_ptr<Backend> backend);

    // Item id to order key, for the items that have one; one request per 100 ids.
    QCoro::Task<QHash<QString, QString>> positions(QStringList ids, Supabase::CancelToken token = {}) const;
    // Writes the item's parent (null without one), order key and who changed it;
    // fails when no row comes back.
    QCoro::Task<> place(QString id, std::optional<QString> parentId, QString position, QString updatedBy,
                        Supabase::CancelToken token = {}) const;

    // The new item's id; an answer without one is the server error "create_failed".
    QCoro::Task<QString> create(QString spaceId, std::optional<QString> parentId, NewKind kind, QString title,
                                QString languageCode) const;
    QCoro::Task<> rename(QString id, QString title) const;
    QCoro::Task<> move(QStringList ids, QString spaceId, std::optional<QString> parentId) const;
    // The copy's id, when the answer names it.
    QCoro::Task<std::optional<QString>> duplicate(QString id) const;
    // Moves the items to the trash.
    QCoro::Task<> archive(QStringList ids) const;
    QCoro::Task<> restore(QString id) const;
    // Deletes the items for good.
    QCoro::Task<> remove(QStringList ids) const;
    QCoro::Task<> setVisibility(QString id, SpacesVisibility visibility) const;
    QCoro::Task<> setInternal(QStringList ids, bool internal) const;
    QCoro::Task<> notifyGuests(QString id) const;
    // Folder path to the id of the folder that stands for it.
    QCoro::Task<QMap<QString, QString>> uploadFolders(QString spaceId, std::optional<QString> parentId,
                                                      QStringList paths) const;
    QCoro::Task<> restoreTask(QString id) const;
    QCoro::Task<> purgeTask(QString id) const;

    // Consecutive pieces of at most `size` strings; one piece of all for a
    // size of 0 or less, none for an empty list.
    static QList<QStringList> chunked(const QStringList& list, qsizetype size);
    // "en" for exactly "en", "cs" for every other code.
    static QString locale(const QString& languageCode);

private:
    // One POST per chunk of `ids`, in order; stops at the first failure.
    QCoro::Task<> postChunked(QString path, QStringList ids, JSONValue::Object rest) const;

    std::shared_ptr<Backend> m_backend;
};

constexpr auto enumTexts(ItemsRepository::NewKind)
{
    using K = ItemsRepository::NewKind;
    return std::to_array<EnumEntry<K>>(
        {{K::doc, "doc"}, {K::note, "note"}, {K::list, "list"}, {K::database, "database"}, {K::folder, "folder"}});
}
