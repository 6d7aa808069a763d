#pragma once

#include "OrbrinCore/API/OrbrinError.h"
#include "OrbrinCore/Repositories/ItemsRepository.h"
#include "OrbrinKit/Items/ItemRef.h"
#include "OrbrinKit/Spaces/SpacesNotice.h"
#include "OrbrinKit/Workplace/WorkChanges.h"
#include "OrbrinKit/Workplace/Workplace.h"

#include <QCoroTask>
#include <QList>
#include <QObject>

#include <functional>
#include <QPointer>
#include <QUuid>

#include <memory>
#include <optional>

// The item operations of one screen: rename, move, duplicate, trash and
// restore, visibility, internal, new items and folders, with the state of
// their sheets. Nothing changes locally before the server answers: success
// bumps the change counter, a failure is stored in `error`. Main thread.
class ItemOps final : public QObject {
    Q_OBJECT

public:
    // A pending request for a new folder; a fresh id per request.
    struct NewFolder {
        QUuid id;
        QString spaceId;
        std::optional<QString> parentId;
        bool operator==(const NewFolder&) const = default;
    };

    explicit ItemOps(Workplace workplace, WorkChanges* changes = &WorkChanges::shared(), QObject* parent = nullptr);
    ~ItemOps() override;

    const Workplace& workplace() const { return m_workplace; }

    // Setting a field opens its sheet; closing the sheet clears it.
    const std::optional<ItemRef>& renaming() const { return m_renaming; }
    void setRenaming(std::optional<ItemRef> item);
    const QList<ItemRef>& moving() const { return m_moving; }
    void setMoving(QList<ItemRef> items);
    const std::optional<ItemRef>& visibility() const { return m_visibility; }
    void setVisibilityItem(std::optional<ItemRef> item);
    const std::optional<NewFolder>& naming() const { return m_naming; }
    void setNaming(std::optional<NewFolder> request);

    const std::optional<OrbrinError>& error() const { return m_error; }
    void setError(std::optional<OrbrinError> error);
    const std::optional<SpacesNotice>& notice() const { return m_notice; }
    void setNotice(std::optional<SpacesNotice> notice);

    // On: a trash hands its items over in `trashed` instead of a notice.
    bool undoableTrash() const { return m_undoableTrash; }
    void setUndoableTrash(bool on);
    const QList<ItemRef>& trashed() const { return m_trashed; }
    void setTrashed(QList<ItemRef> items);

    QCoro::Task<> rename(ItemRef item, QString title);
    // Moves the items with `ids` under `parentId` of the space (none: its top
    // level). Ids that are not UUIDs and the parent itself are left out;
    // nothing is sent when none remain.
    QCoro::Task<> move(QStringList ids, QString spaceId, std::optional<QString> parentId);
    QCoro::Task<> duplicate(ItemRef item);
    QCoro::Task<> trash(QList<ItemRef> items);
    // One by one; stops at the first failure.
    QCoro::Task<> restore(QList<ItemRef> items);
    // Guests are notified only for `client` with `notify`.
    QCoro::Task<> setVisibility(ItemRef item, SpacesVisibility visibility, bool notify);
    QCoro::Task<> setInternal(QList<ItemRef> items, bool internal);
    // An untitled item of `kind`; its id on success.
    QCoro::Task<std::optional<QString>> create(ItemsRepository::NewKind kind, QString spaceId,
                                               std::optional<QString> parentId);
    // The folder a new-folder request asked for, named `title`.
    QCoro::Task<> createFolder(NewFolder request, QString title);

signals:
    void changed();
    // The trash hand-over changed (the space sidebar turns it into its undo offer).
    void trashedChanged();

private:
    ItemsRepository repository() const;
    void bump();
    // Stores the mapped failure, unless an equal one is stored already.
    void fail(std::exception_ptr failure);
    using Write = std::function<QCoro::Task<>(const ItemsRepository&)>;
    // Runs one write: a failure is stored, success moves the change counter.
    // False when it failed or the operations went away meanwhile.
    QCoro::Task<bool> perform(Write write);
    QString languageCode() const { return m_workplace.account.profile.locale; }

    Workplace m_workplace;
    QPointer<WorkChanges> m_changes;
    std::optional<ItemRef> m_renaming;
    QList<ItemRef> m_moving;
    std::optional<ItemRef> m_visibility;
    std::optional<NewFolder> m_naming;
    std::optional<OrbrinError> m_error;
    std::optional<SpacesNotice> m_notice;
    bool m_undoableTrash = false;
    QList<ItemRef> m_trashed;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
