/*
 * Holds the favourites in memory and writes changes through a repository object made per call.
 * remove(), removeAll() and move() change the list first and put it back on failure, while adding
 * and undoing wait for the backend and then run load(). Successful writes go through bumpSeen(),
 * which moves the shared counter without making this list look outdated to refreshIfNeeded(). The
 * coroutines that call the backend copy m_alive before they wait and test it on resuming, before
 * they touch a member again.
 */
#include "OrbrinKit/Favourites/FavoritesModel.h"

#include "OrbrinCore/API/Backend.h"
#include "OrbrinCore/Base/Text.h"
#include "OrbrinCore/Sidebars/SidebarOrder.h"
#include "OrbrinCore/Tasks/TaskPosition.h"
#include "OrbrinKit/Workplace/WorkChanges.h"

#include <QSet>

#include <algorithm>
#include <utility>

FavoritesModel::FavoritesModel(Workplace workplace, QObject* parent)
    : QObject(parent), m_workplace(std::move(workplace))
{
}

// Waiting coroutines hold their own copies of the shared pointer, so the flag outlives the object
// and tells them to stop.
FavoritesModel::~FavoritesModel()
{
    *m_alive = false;
}

bool FavoritesModel::contains(const QString& spaceId, const std::optional<QString>& itemId) const
{
    // A favourite without an item stands for the space itself and matches only an absent itemId; a
    // favourite item does not make its space count as a favourite.
    return std::any_of(m_entries.begin(), m_entries.end(), [&](const FavoriteEntry& e) {
        const std::optional<QString> entryItem = e.item ? std::optional<QString>(e.item->id) : std::nullopt;
        return e.space.id == spaceId && entryItem == itemId;
    });
}

QList<FavoriteSection> FavoritesModel::sections() const
{
    const QString needle = Text::trimmedOfSpaces(m_query);
    QList<FavoriteSection> sections;
    for (const FavoriteEntry& entry : m_entries) {
        // An empty needle lets everything through; otherwise a match in either the entry's title
        // or its space's name is enough.
        if (!needle.isEmpty() && !Text::containsFolded(entry.title(), needle)
            && !Text::containsFolded(entry.space.name, needle))
            continue;
        // Entries join the section of their organisation in list order, so the stored order
        // survives inside each section.
        const auto section = std::find_if(sections.begin(), sections.end(),
                                          [&](const FavoriteSection& s) { return s.org.id == entry.space.orgId; });
        if (section != sections.end()) {
            section->entries.append(entry);
            continue;
        }
        // An entry whose organisation the account does not know is left out.
        const auto org = m_workplace.account.org(entry.space.orgId);
        if (org)
            sections.append({*org, {entry}});
    }
    const QString& current = m_workplace.org.id;
    // The first test puts the current organisation ahead whatever its name: with "Zeta" current,
    // the order is Zeta, Alpha, Beta. Equal names keep the order in which their sections first
    // appeared.
    std::stable_sort(sections.begin(), sections.end(), [&](const FavoriteSection& a, const FavoriteSection& b) {
        if ((a.org.id == current) != (b.org.id == current))
            return a.org.id == current;
        return Text::localizedStandardCompare(a.org.name, b.org.name) < 0;
    });
    return sections;
}

QUrl FavoritesModel::link(const FavoriteEntry& entry) const
{
    // When the account does not know the entry's organisation, the current organisation's slug
    // stands in.
    const auto org = m_workplace.account.org(entry.space.orgId);
    const QString orgSlug = org ? org->slug : m_workplace.org.slug;
    QUrl url = m_workplace.backend->config().appURL;
    QString path = url.path();
    if (!path.endsWith(QLatin1Char('/')))
        path.append(QLatin1Char('/'));
    // The parts are encoded one by one so that a slash inside a slug cannot split the path. An app
    // path of "/app" with slugs "acme" and "design" and item "42" gives "/app/acme/w/design/i/42".
    path += QString::fromUtf8(QUrl::toPercentEncoding(orgSlug)) + QStringLiteral("/w/")
        + QString::fromUtf8(QUrl::toPercentEncoding(entry.space.slug));
    if (entry.item)
        path += QStringLiteral("/i/") + QString::fromUtf8(QUrl::toPercentEncoding(entry.item->id));
    // Strict mode takes the percent signs as existing escapes; the default decoded mode would
    // encode them a second time, turning "%2F" into "%252F".
    url.setPath(path, QUrl::StrictMode);
    return url;
}

qsizetype FavoritesModel::indexOf(const QString& id) const
{
    for (qsizetype i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].id == id)
            return i;
    return -1;
}

void FavoritesModel::fail(std::exception_ptr failure)
{
    setError(OrbrinError::from(failure));
}

void FavoritesModel::bumpSeen()
{
    // With the counter at 7, 8 is stored as seen before bump() runs, so a listener that calls
    // refreshIfNeeded() at version 8 finds nothing to load.
    WorkChanges& changes = WorkChanges::shared();
    // Recorded first: the counter's listeners run inside bump().
    set(m_seenChanges, changes.version() + 1);
    // The version is read again afterwards, which also covers a listener that moved the counter
    // further.
    changes.bump();
    set(m_seenChanges, changes.version());
}

// The version is noted before the request goes out. A change that arrives during the fetch
// therefore leaves m_seenChanges behind, and the next refreshIfNeeded() loads again.
QCoro::Task<> FavoritesModel::load()
{
    const auto alive = m_alive;
    set(m_seenChanges, WorkChanges::shared().version());
    const FavoritesRepository favorites = repository();
    const Account account = m_workplace.account;
    QList<FavoriteEntry> answer;
    std::exception_ptr failure;
    try {
        answer = co_await favorites.list(account);
    } catch (...) {
        // The exception is only kept here, so that the m_alive test below comes before fail()
        // touches the object.
        failure = std::current_exception();
    }
    if (!*alive)
        co_return;
    if (failure) {
        fail(failure);
        co_return;
    }
    set(m_entries, std::move(answer));
    set(m_loaded, true);
}

QCoro::Task<> FavoritesModel::refreshIfNeeded()
{
    // Before the first successful load this does nothing; the first fetch has to come from load().
    if (m_loaded && m_seenChanges != WorkChanges::shared().version())
        co_await load();
}

QCoro::Task<> FavoritesModel::toggle(QString spaceId, QString itemId)
{
    // Only item favourites are looked at; a favourite of the space itself has no item and is never
    // removed here.
    const auto found = std::find_if(m_entries.begin(), m_entries.end(), [&](const FavoriteEntry& e) {
        return e.space.id == spaceId && e.item && e.item->id == itemId;
    });
    if (found != m_entries.end()) {
        const FavoriteEntry entry = *found;
        co_await remove(entry);
        co_return;
    }
    const auto alive = m_alive;
    const FavoritesRepository favorites = repository();
    const QString userId = m_workplace.account.userId;
    std::exception_ptr failure;
    try {
        co_await favorites.add(spaceId, itemId, userId);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!*alive)
        co_return;
    if (failure) {
        fail(failure);
        co_return;
    }
    // Marking the new version as seen before load() keeps a listener's refreshIfNeeded() on this
    // model from starting a second fetch.
    bumpSeen();
    co_await load();
}

QCoro::Task<> FavoritesModel::remove(FavoriteEntry entry)
{
    // The entry is looked up by id, so one that has already left the list costs no request.
    const auto index = indexOf(entry.id);
    if (index < 0)
        co_return;
    const auto alive = m_alive;
    // This edits m_entries without set(), so the signal has to be emitted by hand.
    m_entries.removeAt(index);
    emit changed();
    const FavoritesRepository favorites = repository();
    std::exception_ptr failure;
    try {
        co_await favorites.remove(entry.id);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!*alive)
        co_return;
    if (failure) {
        // The list may have become shorter during the wait, so the old index is capped: index 4 in
        // a list that now has 2 entries inserts at 2, the end.
        m_entries.insert(std::min(index, m_entries.size()), entry);
        emit changed();
        fail(failure);
        co_return;
    }
    set(m_removed, std::optional<FavoriteEntry>(entry));
    set(m_removedAll, QList<FavoriteEntry> {entry});
    // The list already lacks the entry, so no reload follows. Both undo fields are filled by now,
    // and a single entry in m_removedAll sends undoRemove() down its single-entry path.
    bumpSeen();
}

QCoro::Task<> FavoritesModel::removeAll(QList<FavoriteEntry> list)
{
    QSet<QString> ids;
    for (const FavoriteEntry& e : list)
        ids.insert(e.id);
    if (ids.isEmpty())
        co_return;
    const QList<FavoriteEntry> before = m_entries;
    QList<FavoriteEntry> victims;
    QList<FavoriteEntry> kept;
    // Splitting the current list ignores ids it does not hold, and victims come out in list order
    // rather than in the order of the argument.
    for (const FavoriteEntry& e : m_entries)
        (ids.contains(e.id) ? victims : kept).append(e);
    if (victims.isEmpty())
        co_return;
    const auto alive = m_alive;
    set(m_entries, kept);
    QStringList victimIds;
    for (const FavoriteEntry& e : victims)
        victimIds.append(e.id);
    const FavoritesRepository favorites = repository();
    QSet<QString> deleted;
    std::exception_ptr failure;
    try {
        // The answer holds the ids that were really deleted, which can be fewer than were asked
        // for.
        deleted = co_await favorites.removeMany(victimIds);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!*alive)
        co_return;
    if (failure) {
        set(m_entries, before);
        fail(failure);
        co_return;
    }
    QList<FavoriteEntry> gone;
    // Only confirmed deletions can be undone later. With A, B, C, D listed, B and D requested and
    // only B confirmed, gone is B and the list becomes A, C, D with a forbidden error.
    for (const FavoriteEntry& e : victims)
        if (deleted.contains(e.id))
            gone.append(e);
    if (gone.size() < victims.size()) {
        // The favourites that stayed on the backend come back at their places.
        QList<FavoriteEntry> restored;
        for (const FavoriteEntry& e : before)
            if (!deleted.contains(e.id))
                restored.append(e);
        set(m_entries, std::move(restored));
        setError(OrbrinError::forbidden());
    }
    set(m_removedAll, gone);
    // Nothing was deleted, so the undo is emptied and the counter stays where it is.
    if (gone.isEmpty()) {
        set(m_removed, std::optional<FavoriteEntry>());
        co_return;
    }
    set(m_removed, std::optional<FavoriteEntry>(gone.front()));
    bumpSeen();
}

QCoro::Task<> FavoritesModel::undoRemove()
{
    const auto alive = m_alive;
    const FavoritesRepository favorites = repository();
    const QString userId = m_workplace.account.userId;
    std::exception_ptr failure;
    if (m_removedAll.size() > 1) {
        const QList<FavoriteEntry> list = m_removedAll;
        // The undo is cleared before the request, so a second call during the wait finds nothing
        // to restore. The list is copied first because clearing empties the member.
        clearUndo();
        try {
            co_await favorites.restoreMany(list, userId);
        } catch (...) {
            failure = std::current_exception();
        }
    } else if (m_removed) {
        const FavoriteEntry entry = *m_removed;
        clearUndo();
        try {
            co_await favorites.restore(entry, userId);
        } catch (...) {
            failure = std::current_exception();
        }
    } else {
        co_return;
    }
    if (!*alive)
        co_return;
    if (failure) {
        fail(failure);
        co_return;
    }
    bumpSeen();
    co_await load();
}

void FavoritesModel::clearUndo()
{
    set(m_removed, std::optional<FavoriteEntry>());
    set(m_removedAll, QList<FavoriteEntry> {});
}

QCoro::Task<> FavoritesModel::move(QString id, QString target, SidebarDropPlace place)
{
    if (id == target || place == SidebarDropPlace::into || indexOf(id) < 0 || indexOf(target) < 0)
        co_return;
    const bool after = place == SidebarDropPlace::after;
    QList<SidebarOrder::KeyedEntry> others;
    QStringList order;
    // The moved entry is missing from others, so the neighbour keys are those around the gap it
    // will fill, while order keeps the full list for the rearrangement.
    for (const FavoriteEntry& e : m_entries) {
        order.append(e.id);
        if (e.id != id)
            others.append({e.id, e.position});
    }
    const auto [lower, upper] = SidebarOrder::neighbourKeys(others, target, after);
    const QStringList newOrder = SidebarOrder::move(order, id, target, after);

    QList<std::pair<QString, QString>> updates;
    try {
        // Normally one key is enough: moving C before B in A, B, C writes only C, with a key
        // between those of A and B.
        updates.append({id, TaskPosition::between(lower, upper)});
    } catch (...) {
        // No key fits between the neighbours: every favourite gets a fresh one.
        const QStringList keys = SidebarOrder::freshKeys(static_cast<int>(newOrder.size()));
        for (qsizetype i = 0; i < newOrder.size(); ++i)
            updates.append({newOrder[i], keys[i]});
    }

    const QList<FavoriteEntry> before = m_entries;
    QList<FavoriteEntry> arranged;
    QSet<QString> placed;
    for (const QString& next : newOrder) {
        // An id is placed once, even if it occurs again in newOrder.
        if (placed.contains(next))
            continue;
        placed.insert(next);
        const auto at = indexOf(next);
        if (at < 0)
            continue;
        FavoriteEntry entry = m_entries[at];
        // Entries without an update keep the position they had.
        const auto update = std::find_if(updates.cbegin(), updates.cend(),
                                         [&](const auto& u) { return u.first == next; });
        if (update != updates.cend())
            entry.position = update->second;
        arranged.append(std::move(entry));
    }
    set(m_entries, std::move(arranged));

    const auto alive = m_alive;
    const FavoritesRepository favorites = repository();
    // The keys are written one after another, and m_alive is tested after each wait because the
    // model can go away between two writes. The first failure puts the earlier list back and ends
    // the loop.
    for (qsizetype i = 0; i < updates.size(); ++i) {
        const QString updateId = updates[i].first;
        const QString key = updates[i].second;
        std::exception_ptr failure;
        try {
            co_await favorites.move(updateId, key);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!*alive)
            co_return;
        if (failure) {
            set(m_entries, before);
            fail(failure);
            co_return;
        }
    }
    // One bump covers the whole rearrangement, however many keys were written.
    bumpSeen();
}

QCoro::Task<> FavoritesModel::shift(QString id, int offset, QStringList ids)
{
    const QStringList shifted = SidebarOrder::shift(ids, id, offset);
    // An unchanged order means there is no step to take, so nothing is written.
    if (shifted == ids)
        co_return;
    const auto at = shifted.indexOf(id);
    // The step is expressed relative to the neighbour just passed, by id, because positions in ids
    // need not match those in m_entries. Moving C up in A, B, C gives A, C, B and becomes "C
    // before B"; moving A down gives B, A, C and becomes "A after B".
    if (offset < 0)
        co_await move(id, shifted.value(at + 1), SidebarDropPlace::before);
    else
        co_await move(id, shifted.value(at - 1), SidebarDropPlace::after);
}
