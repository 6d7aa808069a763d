#include "OrbrinKit/Favourites/FavoritesModel.h"

#include "OrbrinCore/Sidebars/SidebarOrder.h"
#include "OrbrinCore/Tasks/TaskPosition.h"
#include "OrbrinKit/Workplace/WorkChanges.h"

FavoritesModel::FavoritesModel(FavoritesStore* store, QObject* parent) : QObject(parent), m_store(store) { }

void FavoritesModel::setEntries(QList<FavoriteEntry> entries)
{
    m_entries = std::move(entries);
    emit changed();
}

bool FavoritesModel::contains(const QString& spaceId, const std::optional<QString>& itemId) const
{
    return std::any_of(m_entries.begin(), m_entries.end(), [&](const FavoriteEntry& e) {
        const std::optional<QString> entryItem = e.item ? std::optional<QString>(e.item->id) : std::nullopt;
        return e.space.id == spaceId && entryItem == itemId;
    });
}

qsizetype FavoritesModel::indexOf(const QString& id) const
{
    for (qsizetype i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].id == id)
            return i;
    return -1;
}

QCoro::Task<> FavoritesModel::remove(FavoriteEntry entry)
{
    const auto index = indexOf(entry.id);
    if (index < 0)
        co_return;
    const auto alive = m_alive;
    m_entries.removeAt(index);
    m_undo = entry;
    emit changed();
    std::exception_ptr failure;
    try {
        co_await m_store->remove(entry.id);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!*alive)
        co_return;
    if (failure) {
        m_entries.insert(std::min(index, m_entries.size()), entry);
        m_error = failure;
        emit changed();
        co_return;
    }
    m_error = nullptr;
    WorkChanges::shared().bump();
}

QCoro::Task<> FavoritesModel::move(QString id, QString target, SidebarDropPlace place)
{
    if (id == target || place == SidebarDropPlace::into)
        co_return;
    const auto from = indexOf(id);
    if (from < 0 || indexOf(target) < 0)
        co_return;
    const auto before = m_entries;
    FavoriteEntry moved = m_entries.takeAt(from);
    qsizetype slot = indexOf(target) + (place == SidebarDropPlace::after ? 1 : 0);
    const auto keyAt = [&](qsizetype i) -> std::optional<QString> {
        if (i < 0 || i >= m_entries.size() || m_entries[i].position.isEmpty())
            return std::nullopt;
        return m_entries[i].position;
    };
    try {
        moved.position = TaskPosition::between(keyAt(slot - 1), keyAt(slot));
    } catch (...) {
        m_entries = before;
        m_error = std::current_exception();
        emit changed();
        co_return;
    }
    m_entries.insert(slot, moved);
    emit changed();
    const auto alive = m_alive;
    std::exception_ptr failure;
    try {
        co_await m_store->setPosition(moved.id, moved.position);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!*alive)
        co_return;
    if (failure) {
        m_entries = before;
        m_error = failure;
        emit changed();
        co_return;
    }
    m_error = nullptr;
    WorkChanges::shared().bump();
}

QCoro::Task<> FavoritesModel::shift(QString id, int offset, QStringList ids)
{
    const QStringList shifted = SidebarOrder::shift(ids, id, offset);
    if (shifted == ids)
        co_return;
    const auto at = shifted.indexOf(id);
    if (offset < 0)
        co_await move(id, shifted.value(at + 1), SidebarDropPlace::before);
    else
        co_await move(id, shifted.value(at - 1), SidebarDropPlace::after);
}
