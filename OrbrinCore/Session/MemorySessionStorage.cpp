/*
 * Keeps session values in a hash guarded by one mutex, so the three operations can run from
 * different threads. Storing under an existing key replaces its value, and removing an unknown key
 * does nothing.
 */
#include "OrbrinCore/Session/MemorySessionStorage.h"

#include <QMutexLocker>

// Each operation runs inside the lock and releases it before the task ends.

QCoro::Task<> MemorySessionStorage::store(QString key, QByteArray value)
{
    {
        const QMutexLocker locker(&m_lock);
        m_values.insert(key, value);
    }
    co_return;
}

QCoro::Task<std::optional<QByteArray>> MemorySessionStorage::retrieve(QString key)
{
    // Stays unset for an unknown key, which keeps that case apart from a stored empty value.
    std::optional<QByteArray> value;
    {
        const QMutexLocker locker(&m_lock);
        const auto found = m_values.constFind(key);
        if (found != m_values.constEnd())
            value = *found;
    }
    co_return value;
}

QCoro::Task<> MemorySessionStorage::remove(QString key)
{
    {
        const QMutexLocker locker(&m_lock);
        m_values.remove(key);
    }
    co_return;
}
