/*
 * Forwards position reads and placements to an items repository built on the shared backend. It
 * adds no checks or error handling of its own: each call hands back the repository's task, so a
 * failure reaches whoever awaits it.
 */
#pragma once

#include "OrbrinCore/Repositories/ItemsRepository.h"
#include "OrbrinKit/Sidebars/SpaceSidebarModel.h"

// Order keys through the hosted backend's items table.
class RepositoryItemPlacement final : public ItemPlacement {
public:
    explicit RepositoryItemPlacement(std::shared_ptr<Backend> backend) : m_repository(std::move(backend)) { }

    QCoro::Task<QHash<QString, QString>> positions(QStringList ids) override
    {
        return m_repository.positions(std::move(ids));
    }
    QCoro::Task<> place(QString id, std::optional<QString> parentId, QString key, QString updatedBy) override
    {
        return m_repository.place(std::move(id), std::move(parentId), std::move(key), std::move(updatedBy));
    }

private:
    ItemsRepository m_repository;
};
