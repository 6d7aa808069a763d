/*
 * Sends item writes to the backend and keeps the state of the sheets, errors and notices around
 * them. Most operations wrap their request in a Write and hand it to perform(), which waits, then
 * stores the failure or bumps the change counter. trash(), restore() and create() run their own
 * sequence, because they need a certain order or must finish after this object has gone.
 * Coroutines watch m_alive through a weak pointer and leave the members alone once it has expired.
 */
#include "OrbrinKit/Items/ItemOps.h"

#include <QUuid>

namespace {

// Reports whether the value really changed, so that the setters stay silent when the same value is
// written back.
template <class T>
bool assign(T& field, T value)
{
    if (field == value)
        return false;
    field = std::move(value);
    return true;
}

QStringList idsOf(const QList<ItemRef>& items)
{
    QStringList ids;
    ids.reserve(items.size());
    for (const ItemRef& item : items)
        ids.append(item.id);
    return ids;
}

} // namespace

ItemOps::ItemOps(Workplace workplace, WorkChanges* changes, QObject* parent)
    : QObject(parent), m_workplace(std::move(workplace)), m_changes(changes)
{
}

// Destroying m_alive drops its only strong reference, which is how waiting coroutines learn that
// the object has gone.
ItemOps::~ItemOps() = default;

void ItemOps::setRenaming(std::optional<ItemRef> item)
{
    if (assign(m_renaming, std::move(item)))
        emit changed();
}

void ItemOps::setMoving(QList<ItemRef> items)
{
    if (assign(m_moving, std::move(items)))
        emit changed();
}

void ItemOps::setVisibilityItem(std::optional<ItemRef> item)
{
    if (assign(m_visibility, std::move(item)))
        emit changed();
}

void ItemOps::setNaming(std::optional<NewFolder> request)
{
    if (assign(m_naming, std::move(request)))
        emit changed();
}

void ItemOps::setError(std::optional<OrbrinError> error)
{
    if (assign(m_error, std::move(error)))
        emit changed();
}

void ItemOps::setNotice(std::optional<SpacesNotice> notice)
{
    if (assign(m_notice, std::move(notice)))
        emit changed();
}

void ItemOps::setUndoableTrash(bool on)
{
    if (assign(m_undoableTrash, on))
        emit changed();
}

void ItemOps::setTrashed(QList<ItemRef> items)
{
    if (!assign(m_trashed, std::move(items)))
        return;
    // Listeners of the hand-over hear of it before the general signal; neither fires when the list
    // is unchanged.
    emit trashedChanged();
    emit changed();
}

ItemsRepository ItemOps::repository() const
{
    return ItemsRepository(m_workplace.backend);
}

void ItemOps::bump()
{
    // The pointer is null when no counter was given or when the counter has been destroyed.
    if (m_changes)
        m_changes->bump();
}

void ItemOps::fail(std::exception_ptr failure)
{
    setError(OrbrinError::from(failure));
}

QCoro::Task<bool> ItemOps::perform(Write write)
{
    const std::weak_ptr<bool> alive = m_alive;
    const ItemsRepository items = repository();
    std::exception_ptr failure;
    try {
        // write is a by-value parameter and so lives in this coroutine's frame. Some of the
        // closures are coroutines themselves and read their captures after resuming, so the
        // closure must stay alive until this wait ends.
        co_await write(items);
    } catch (...) {
        failure = std::current_exception();
    }
    if (alive.expired())
        co_return false;
    if (failure) {
        fail(failure);
        co_return false;
    }
    bump();
    co_return true;
}

QCoro::Task<> ItemOps::rename(ItemRef item, QString title)
{
    Write write = [id = item.id, title](const ItemsRepository& items) { return items.rename(id, title); };
    co_await perform(std::move(write));
}

QCoro::Task<> ItemOps::move(QStringList ids, QString spaceId, std::optional<QString> parentId)
{
    QStringList kept;
    // Moving p and a under p keeps only a. Without a parentId the comparison holds for every id,
    // so only the UUID test filters.
    for (const QString& id : ids)
        if (!QUuid::fromString(id).isNull() && id != parentId)
            kept.append(id);
    if (kept.isEmpty())
        co_return;
    Write write = [kept, spaceId, parentId](const ItemsRepository& items) {
        return items.move(kept, spaceId, parentId);
    };
    co_await perform(std::move(write));
}

QCoro::Task<> ItemOps::duplicate(ItemRef item)
{
    // The closure waits for the copy itself and drops any result, to fit the empty result type of
    // Write.
    Write write = [id = item.id](const ItemsRepository& items) -> QCoro::Task<> { co_await items.duplicate(id); };
    // True also means that this object still exists, so setting the notice is allowed.
    if (co_await perform(std::move(write)))
        setNotice(SpacesNotice::of(SpacesNotice::Kind::duplicated));
}

QCoro::Task<> ItemOps::trash(QList<ItemRef> list)
{
    if (list.isEmpty())
        co_return;
    // The flag is read before the wait, so switching it during the request does not change how
    // this trash is reported.
    const bool undoable = m_undoableTrash;
    const std::weak_ptr<bool> alive = m_alive;
    const ItemsRepository items = repository();
    std::exception_ptr failure;
    try {
        co_await items.archive(idsOf(list));
    } catch (...) {
        failure = std::current_exception();
    }
    if (alive.expired())
        co_return;
    if (failure) {
        fail(failure);
        co_return;
    }
    // The hand-over comes before the bump, so whatever the counter sets off already finds the
    // items in trashed().
    if (undoable)
        setTrashed(list);
    bump();
    if (!undoable)
        setNotice(SpacesNotice::of(SpacesNotice::Kind::trashed));
}

QCoro::Task<> ItemOps::restore(QList<ItemRef> list)
{
    if (list.isEmpty())
        co_return;
    const std::weak_ptr<bool> alive = m_alive;
    const ItemsRepository items = repository();
    // A local copy of the guarded pointer keeps the counter within reach after this object has
    // gone, when m_changes can no longer be read.
    const QPointer<WorkChanges> changes = m_changes;
    for (const ItemRef& item : list) {
        std::exception_ptr failure;
        try {
            co_await items.restore(item.id);
        } catch (...) {
            failure = std::current_exception();
        }
        // Unlike in perform(), a missing object does not end the loop; it only means that a
        // failure has nowhere to be stored.
        if (failure) {
            if (!alive.expired())
                fail(failure);
            co_return;
        }
    }
    // The undo runs on even when its screen has gone; the counter still moves.
    if (changes)
        changes->bump();
}

QCoro::Task<> ItemOps::setVisibility(ItemRef item, SpacesVisibility visibility, bool notify)
{
    // Guests are notified only after the new visibility has been accepted; if that call throws,
    // the notification is skipped.
    Write write = [id = item.id, visibility, notify](const ItemsRepository& items) -> QCoro::Task<> {
        co_await items.setVisibility(id, visibility);
        if (notify && visibility == SpacesVisibility::client)
            co_await items.notifyGuests(id);
    };
    co_await perform(std::move(write));
}

QCoro::Task<> ItemOps::setInternal(QList<ItemRef> list, bool internal)
{
    Write write = [ids = idsOf(list), internal](const ItemsRepository& items) { return items.setInternal(ids, internal); };
    co_await perform(std::move(write));
}

QCoro::Task<std::optional<QString>> ItemOps::create(ItemsRepository::NewKind kind, QString spaceId,
                                                    std::optional<QString> parentId)
{
    const std::weak_ptr<bool> alive = m_alive;
    const ItemsRepository items = repository();
    const QString language = languageCode();
    // As in restore(), the counter is held locally. When the screen closes during the request, the
    // counter still moves and the caller still gets the new id.
    const QPointer<WorkChanges> changes = m_changes;
    std::exception_ptr failure;
    QString id;
    try {
        id = co_await items.create(spaceId, parentId, kind, QString(), language);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        if (!alive.expired())
            fail(failure);
        co_return std::nullopt;
    }
    if (changes)
        changes->bump();
    co_return id;
}

QCoro::Task<> ItemOps::createFolder(NewFolder request, QString title)
{
    // Only the place named in the request is sent. Its id serves comparison: a second request for
    // the same folder still differs, so setNaming() emits changed again.
    Write write = [request, title, language = languageCode()](const ItemsRepository& items) -> QCoro::Task<> {
        co_await items.create(request.spaceId, request.parentId, ItemsRepository::NewKind::folder, title, language);
    };
    co_await perform(std::move(write));
}
