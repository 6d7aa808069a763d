/*
 * Loads the folders of one selected space, lays them out as rows and moves items within that
 * space. Selecting another space starts load() at once, and an answer for a space that is no
 * longer selected is dropped. A successful move() bumps the shared change counter instead of
 * reloading the folders itself.
 */
#include "OrbrinKit/Items/ItemsFoldersModel.h"

#include "OrbrinCore/Repositories/ItemsRepository.h"
#include "OrbrinCore/Repositories/SpacesLibraryRepository.h"

#include <QSet>

ItemsFoldersModel::ItemsFoldersModel(Workplace workplace, QString spaceId, WorkChanges* changes, QObject* parent)
    : QObject(parent), m_workplace(std::move(workplace)), m_spaceId(std::move(spaceId)), m_changes(changes)
{
}

ItemsFoldersModel::~ItemsFoldersModel() = default;

void ItemsFoldersModel::setSpaceId(const QString& spaceId)
{
    if (spaceId == m_spaceId)
        return;
    m_spaceId = spaceId;
    emit changed();
    // Nobody waits for this load. It catches request failures itself and stores them, so the empty
    // callback has nothing to do.
    QCoro::connect(load(), this, [] { });
}

void ItemsFoldersModel::setError(std::optional<OrbrinError> error)
{
    if (m_error == error)
        return;
    m_error = std::move(error);
    emit changed();
}

QList<Space> ItemsFoldersModel::spaces() const
{
    QList<Space> out;
    // Only active spaces in which the person counts as staff are offered.
    for (const Space& space : m_workplace.activeSpaces())
        if (space.isStaff)
            out.append(space);
    return out;
}

QList<SpacesFolderTree::Row> ItemsFoldersModel::rows(const QStringList& excludedIds) const
{
    return SpacesFolderTree::rows(m_folders, QSet<QString>(excludedIds.begin(), excludedIds.end()));
}

QCoro::Task<> ItemsFoldersModel::load()
{
    const std::weak_ptr<bool> alive = m_alive;
    const QString requested = m_spaceId;
    const SpacesLibraryRepository library(m_workplace.backend);
    m_loading = true;
    emit changed();
    std::exception_ptr failure;
    QList<SpacesFolder> folders;
    try {
        folders = co_await library.folders(requested);
    } catch (...) {
        failure = std::current_exception();
    }
    if (alive.expired())
        co_return;
    // If the selection goes from A to B while A is loading, A's answer ends here. m_loading stays
    // true because B's own load is still running and will clear it.
    if (requested != m_spaceId)
        co_return;
    m_loading = false;
    // A failure keeps the folders that were there before.
    if (failure)
        m_error = OrbrinError::from(failure);
    else
        m_folders = std::move(folders);
    emit changed();
}

QCoro::Task<bool> ItemsFoldersModel::move(QStringList ids, std::optional<QString> parentId)
{
    const std::weak_ptr<bool> alive = m_alive;
    const ItemsRepository items(m_workplace.backend);
    // The counter is copied so that a finished move is still announced, and true returned, after
    // this model has gone.
    const QPointer<WorkChanges> changes = m_changes;
    std::exception_ptr failure;
    try {
        co_await items.move(ids, m_spaceId, parentId);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        if (!alive.expired())
            setError(OrbrinError::from(failure));
        co_return false;
    }
    if (changes)
        changes->bump();
    co_return true;
}
