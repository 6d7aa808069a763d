#pragma once

#include "SupabaseClient/Auth/SessionStorage.h"

#include <QHash>
#include <QMutex>

// A session store in memory, for a client whose session must never reach the
// real store. Usable from any thread; never fails.
class MemorySessionStorage final : public Supabase::SessionStorage {
public:
    MemorySessionStorage() = default;
    MemorySessionStorage(const MemorySessionStorage&) = delete;
    MemorySessionStorage& operator=(const MemorySessionStorage&) = delete;

    QCoro::Task<> store(QString key, QByteArray value) override;
    QCoro::Task<std::optional<QByteArray>> retrieve(QString key) override;
    QCoro::Task<> remove(QString key) override;

private:
    QHash<QString, QByteArray> m_values;
    QMutex m_lock;
};
