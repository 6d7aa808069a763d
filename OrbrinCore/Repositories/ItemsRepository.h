#pragma once

#include "SupabaseClient/Cancellation.h"

#include <QCoroTask>
#include <QHash>
#include <QStringList>

#include <memory>
#include <optional>

class Backend;

// Order keys and parents of space items, read and written in the hosted
// backend's table "items".
class ItemsRepository {
public:
    static constexpr qsizetype chunkSize = 100;

    explicit ItemsRepository(std::shared_ptr<Backend> backend);

    // Item id to order key, for the items that have one; one request per 100 ids.
    QCoro::Task<QHash<QString, QString>> positions(QStringList ids, Supabase::CancelToken token = {}) const;
    // Writes the item's parent (null without one), order key and who changed it;
    // fails when no row comes back.
    QCoro::Task<> place(QString id, std::optional<QString> parentId, QString position, QString updatedBy,
                        Supabase::CancelToken token = {}) const;

private:
    std::shared_ptr<Backend> m_backend;
};
