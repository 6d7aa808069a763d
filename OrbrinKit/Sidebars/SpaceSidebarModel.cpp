/*
 * Feeds the sidebar of one space: its section rows, the tree of its content, search, the space
 * switcher and the edits made by dragging or trashing. The page comes either from an own
 * SpacesSpaceModel or from a given SpacePageSource, and the order keys are fetched after it
 * because they are asked for by the page's item ids. Rows are computed on demand from the page,
 * the keys, the open folders and the current route, and changed() tells the view to ask again.
 * Writes bump the shared change counter, which leads back to a reload. Coroutines check m_alive
 * after waiting, before they touch members.
 */
#include "OrbrinKit/Sidebars/SpaceSidebarModel.h"

#include "OrbrinCore/Localisation/L10n/Chat.h"
#include "OrbrinCore/Localisation/L10n/FileReview.h"
#include "OrbrinCore/Localisation/L10n/Nav.h"
#include "OrbrinCore/Localisation/L10n/Onboarding.h"
#include "OrbrinCore/Localisation/L10n/Projects.h"
#include "OrbrinCore/Localisation/L10nTable.h"
#include "OrbrinCore/Sidebars/SidebarOrder.h"

#include "OrbrinCore/API/Backend.h"

#include <QSettings>

#include <algorithm>
#include <utility>
#include <QUrl>

namespace {

using L10nTable::literal;

const QList<ContentTree::Item>& noItems()
{
    // items() returns a reference, so the empty case needs a list that outlives the call.
    static const QList<ContentTree::Item> empty;
    return empty;
}

} // namespace

SpaceSidebarModel::SpaceSidebarModel(Workplace workplace, QString spaceId, SidebarNavigation* navigation,
                                     QSettings* defaults, SpacePageSource* pages, ItemPlacement* placement,
                                     WorkChanges* changes, QObject* parent)
    : QObject(parent), m_workplace(std::move(workplace)), m_spaceId(std::move(spaceId)), m_navigation(navigation),
      m_defaults(defaults), m_pages(pages), m_placement(placement), m_changes(changes)
{
    m_space = m_workplace.account.space(m_spaceId);
    // An own model is made only when no page source is passed in; load() and refreshIfNeeded()
    // later choose their path by whether m_model exists. Without a space in the account neither
    // path loads anything.
    if (!m_pages && m_space && m_workplace.backend) {
        m_model = new SpacesSpaceModel(m_workplace, *m_space, this);
        connect(m_model, &SpacesSpaceModel::changed, this, &SpaceSidebarModel::adoptModel);
    }
    if (m_defaults) {
        const QStringList stored = m_defaults->value(treeKey(m_spaceId)).toStringList();
        m_open = QSet<QString>(stored.begin(), stored.end());
    }
    if (m_navigation)
        connect(m_navigation, &SidebarNavigation::changed, this, &SpaceSidebarModel::navigationChanged);
    // Remembers the item open at the start, so that the first navigation signal counts as a change
    // only if the item really differs.
    m_lastItem = currentItemId();
    if (m_changes)
        connect(m_changes, &WorkChanges::changed, this, &SpaceSidebarModel::changesMoved);
    m_ops = new ItemOps(m_workplace, changes, this);
    // Trashed items are handed over through trashedChanged; takeTrashed() collects them and keeps
    // them for undoTrash().
    m_ops->setUndoableTrash(true);
    connect(m_ops, &ItemOps::trashedChanged, this, &SpaceSidebarModel::takeTrashed);
}

SpaceSidebarModel::~SpaceSidebarModel() = default;

const QList<ContentTree::Item>& SpaceSidebarModel::items() const
{
    return m_page ? m_page->overview.items : noItems();
}

// The pointer leads into the list held by m_page, so it must not be kept across a reload or a
// co_await.
const ContentTree::Item* SpaceSidebarModel::findItem(const QString& id) const
{
    for (const ContentTree::Item& item : items())
        if (item.id == id)
            return &item;
    return nullptr;
}

std::optional<QString> SpaceSidebarModel::currentSection() const
{
    if (!m_navigation)
        return std::nullopt;
    const SidebarRoute route = m_navigation->current();
    switch (route.kind) {
    case SidebarRoute::Kind::space: return QStringLiteral("overview");
    // An open item counts as part of the content section, so switching spaces from an item leads
    // to the other space's content.
    case SidebarRoute::Kind::item: return QStringLiteral("content");
    case SidebarRoute::Kind::spaceSection: return route.section;
    default: return std::nullopt;
    }
}

std::optional<SidebarRoute> SpaceSidebarModel::selection() const
{
    if (!m_navigation)
        return std::nullopt;
    const SidebarRoute route = m_navigation->current();
    // Must come before the section lookup, which would turn an open item into the content section
    // and lose its id.
    if (route.kind == SidebarRoute::Kind::item)
        return route;
    const auto section = currentSection();
    if (!section)
        return std::nullopt;
    if (*section == QLatin1String("overview"))
        return SidebarRoute::space(m_spaceId);
    return SidebarRoute::spaceSection(m_spaceId, *section);
}

std::optional<QString> SpaceSidebarModel::currentItemId() const
{
    if (!m_navigation)
        return std::nullopt;
    const SidebarRoute route = m_navigation->current();
    if (route.kind == SidebarRoute::Kind::item)
        return route.id;
    return std::nullopt;
}

QList<SpaceSidebarModel::SectionRow> SpaceSidebarModel::sectionRows() const
{
    if (!m_space)
        return {};
    // Until the page has loaded the counts are default ones, while the rows themselves already
    // show.
    const SpacesShell::Counts counts = m_page ? m_page->shell.counts : SpacesShell::Counts {};
    auto row = [&](const char* section, const char* title, const char* icon, int count, bool unread) {
        const QString name = QString::fromLatin1(section);
        // The overview has a route kind of its own. Using it here keeps the row's route equal to
        // the one selection() returns for the overview.
        SidebarRoute route = name == QLatin1String("overview") ? SidebarRoute::space(m_space->id)
                                                               : SidebarRoute::spaceSection(m_space->id, name);
        return SectionRow {name, literal(title), QString::fromLatin1(icon), count, unread, route};
    };
    QList<SectionRow> rows {
        row("overview", "Přehled", "layoutGrid", 0, false),
        row("tasks", "Úkoly", "squareCheckBig", counts.tasks, false),
        row("calendar", "Kalendář", "calendarDays", 0, false),
        row("chat", "Chat", "messageCircle", 0, counts.chatUnread),
        row("files", "Soubory", "folder", counts.files, false),
        row("people", "Lidé a přístup", "users", counts.people, false),
    };
    if (isStaff()) {
        rows.append(row("settings", "Nastavení prostoru", "settings", 0, false));
        rows.append(row("trash", "Koš", "trash2", counts.trash, false));
    }
    return rows;
}

QList<Space> SpaceSidebarModel::switchableSpaces() const
{
    return m_workplace.activeSpaces();
}

QString SpaceSidebarModel::switcherSubtitle() const
{
    if (!m_space)
        return {};
    const std::optional<SpacesCard> card = m_page ? std::optional<SpacesCard>(m_page->shell.space) : std::nullopt;
    QString kind;
    // A project is named as such whatever kind its space has. This and the client's name come from
    // the page's card, so before the page loads just the kind of the space shows.
    if (card && card->project) {
        kind = L10n::Chat::project();
    } else {
        switch (m_space->kind) {
        case SpaceKind::client: kind = L10n::Projects::client(); break;
        case SpaceKind::internal: kind = L10n::FileReview::internal(); break;
        case SpaceKind::personal: kind = L10n::Onboarding::personalDefault(); break;
        }
    }
    if (card && card->client)
        kind += QStringLiteral(" \u00B7 ") + *card->client;
    return kind;
}

std::optional<SidebarRoute> SpaceSidebarModel::switchTarget(const QString& spaceId) const
{
    if (spaceId == m_spaceId)
        return std::nullopt;
    // Keeps the person in the same section: from "tasks" here to "tasks" there. From the overview,
    // or a place outside any space, it leads to the other space's overview.
    const auto section = currentSection();
    if (!section || *section == QLatin1String("overview"))
        return SidebarRoute::space(spaceId);
    return SidebarRoute::spaceSection(spaceId, *section);
}

QString SpaceSidebarModel::displayTitle(const ContentTree::Item& item) const
{
    return item.title.isEmpty() ? L10n::Nav::untitled() : item.title;
}

void SpaceSidebarModel::appendNode(QList<TreeRow>& rows, const ContentTree::Item& item, int depth,
                                   const ContentTree::ChildrenMap& children, const std::optional<QString>& current) const
{
    // The depth limit also ends the recursion if parent links form a loop. Items at depth
    // maxChildDepth still show their children, one level deeper; those count as having none.
    const QList<ContentTree::Item> kids = depth <= ContentTree::maxChildDepth ? children.value(item.id) : QList<ContentTree::Item> {};
    // m_open may hold ids whose children are gone, so a row is expanded only while it has some.
    const bool expanded = !kids.isEmpty() && m_open.contains(item.id);
    rows.append({item, displayTitle(item), depth, !kids.isEmpty(), expanded, current == item.id});
    if (expanded)
        for (const ContentTree::Item& child : kids)
            appendNode(rows, child, depth + 1, children, current);
}

QList<SpaceSidebarModel::TreeRow> SpaceSidebarModel::treeRows() const
{
    const auto children = ContentTree::sortedChildren(items(), m_positions);
    const auto current = currentItemId();
    QList<TreeRow> rows;
    for (const ContentTree::Item& root : ContentTree::roots(items(), children))
        appendNode(rows, root, 0, children, current);
    return rows;
}

bool SpaceSidebarModel::treeEmpty() const
{
    // False while no page is there, so that loading is not mistaken for an empty space.
    return m_page && m_page->overview.items.isEmpty();
}

std::optional<QList<SpaceSidebarModel::TreeRow>> SpaceSidebarModel::searchResults(const QString& query) const
{
    const QString trimmed = query.trimmed();
    // No value means that nothing is being searched, unlike an empty list, which means no item
    // matched.
    if (trimmed.isEmpty())
        return std::nullopt;
    const auto current = currentItemId();
    QList<TreeRow> rows;
    for (const ContentTree::Item& item : items()) {
        if (rows.size() >= searchLimit)
            break;
        // The search runs over the shown title, so items without a title are found by their
        // placeholder. Hits are flat rows at depth 0, in the page's item order, and ignore which
        // folders are open.
        const QString title = displayTitle(item);
        if (sidebarMatches(title, trimmed))
            rows.append({item, title, 0, false, false, current == item.id});
    }
    return rows;
}

std::optional<SidebarRoute> SpaceSidebarModel::submit(const QString& query) const
{
    const auto results = searchResults(query);
    if (!results || results->isEmpty())
        return std::nullopt;
    // Submitting opens the first hit, the same row the result list starts with.
    return SidebarRoute::item(results->front().item.id);
}

std::optional<QString> SpaceSidebarModel::itemLink(const QString& itemId) const
{
    if (!m_space || !m_workplace.backend)
        return std::nullopt;
    const auto org = m_workplace.account.org(m_space->orgId);
    const QString orgSlug = org ? org->slug : m_workplace.org.slug;
    QUrl url = m_workplace.backend->config().appURL;
    // With an app path of "/app" the result is "/app/<org>/w/<space>/i/<item>"; an empty path
    // first becomes "/".
    QString path = url.path();
    if (!path.endsWith(QLatin1Char('/')))
        path.append(QLatin1Char('/'));
    const QStringList parts {orgSlug, QStringLiteral("w"), m_space->slug, QStringLiteral("i"), itemId};
    QStringList encoded;
    // Each part is encoded by itself, so a slash inside a slug becomes %2F instead of starting a
    // new path segment.
    for (const QString& part : parts)
        encoded.append(QString::fromUtf8(QUrl::toPercentEncoding(part)));
    // Strict mode takes the path as already encoded. The default mode would encode the percent
    // signs again, turning %2F into %252F.
    url.setPath(path + encoded.join(QLatin1Char('/')), QUrl::StrictMode);
    return url.toString();
}

void SpaceSidebarModel::setOpen(const QString& id, bool open)
{
    if (open)
        m_open.insert(id);
    else
        m_open.remove(id);
    if (m_defaults) {
        QStringList ids(m_open.begin(), m_open.end());
        // A set has no fixed order; sorting keeps the stored list the same for the same open
        // folders.
        ids.sort();
        m_defaults->setValue(treeKey(m_spaceId), ids);
    }
    emit changed();
}

// Opens the folders above the current item so that its row can be seen. It does not write to the
// settings itself, but the next setOpen() stores the whole set, these folders included.
void SpaceSidebarModel::revealCurrent()
{
    const auto current = currentItemId();
    if (!current)
        return;
    const QStringList ancestors = ContentTree::ancestors(*current, ContentTree::parentMap(items()));
    bool grew = false;
    for (const QString& id : ancestors)
        if (!m_open.contains(id)) {
            m_open.insert(id);
            grew = true;
        }
    if (grew)
        emit changed();
}

bool SpaceSidebarModel::drop(const QString& draggedId, const QString& targetId, SidebarDropPlace place)
{
    const ContentTree::Item* target = findItem(targetId);
    if (!target || !canEdit())
        return false;
    // The plan decides between moving into a folder and reordering; with neither, the drop is
    // refused. True means the drop was accepted, not that it was saved, because the write goes on
    // after the return.
    const ContentTree::DropPlan plan = ContentTree::planDrop(items(), m_positions, draggedId, *target, place);
    if (const auto* into = std::get_if<ContentTree::MoveInto>(&plan)) {
        QCoro::connect(moveInto(into->itemId, into->folderId), this, [] { });
        return true;
    }
    if (const auto* order = std::get_if<ContentTree::SaveOrder>(&plan)) {
        QCoro::connect(saveOrder(*order), this, [] { });
        return true;
    }
    return false;
}

void SpaceSidebarModel::shift(const QString& itemId, int offset)
{
    const ContentTree::Item* item = findItem(itemId);
    if (!item)
        return;
    if (auto order = ContentTree::planShift(items(), m_positions, *item, offset))
        QCoro::connect(saveOrder(*order), this, [] { });
}

void SpaceSidebarModel::adoptModel()
{
    if (!m_model)
        return;
    // Has to be read before m_page is replaced, since items() reads from it. Going from 0 to 12
    // items reveals the current one; an update that leaves 12 at 12 does not, so a folder the
    // person closed stays closed.
    const qsizetype before = items().size();
    m_page = m_model->page();
    m_error = m_model->error();
    emit changed();
    if (items().size() != before)
        revealCurrent();
}

void SpaceSidebarModel::changesMoved()
{
    // Something was written: the page and the order keys load again.
    QCoro::connect(refreshIfNeeded(), this, [] { });
}

QCoro::Task<> SpaceSidebarModel::load()
{
    const std::weak_ptr<bool> alive = m_alive;
    if (m_model) {
        co_await m_model->load();
        if (alive.expired())
            co_return;
        revealCurrent();
        co_await loadPositions();
        co_return;
    }
    if (!m_space || !m_pages)
        co_return;
    // Read before the wait on purpose. If the counter goes from 4 to 5 during the load,
    // m_seenVersion becomes 4 and the next refreshIfNeeded() loads again; reading it afterwards
    // would hide that write.
    const qint64 version = m_changes ? m_changes->version() : 0;
    try {
        SpacesSpacePage page = co_await m_pages->load(m_spaceId);
        if (alive.expired())
            co_return;
        m_page = std::move(page);
        m_error.reset();
        m_seenVersion = version;
    } catch (...) {
        if (alive.expired())
            co_return;
        // A failed load keeps the last page and its seen version, and only adds the error.
        m_error = OrbrinError::from(std::current_exception());
    }
    emit changed();
    revealCurrent();
    co_await loadPositions();
}

QCoro::Task<> SpaceSidebarModel::refreshIfNeeded()
{
    if (m_model) {
        const std::weak_ptr<bool> alive = m_alive;
        // The model judges for itself whether its page is stale; the order keys are fetched again
        // in either case.
        co_await m_model->refreshIfNeeded();
        if (alive.expired())
            co_return;
        co_await loadPositions();
        co_return;
    }
    // Skips the load only when a page is there and the counter has not moved since. Without a
    // change counter every call loads.
    if (m_page && m_changes && m_seenVersion == m_changes->version())
        co_return;
    co_await load();
}

QCoro::Task<> SpaceSidebarModel::loadPositions()
{
    QStringList ids;
    for (const ContentTree::Item& item : items())
        ids.append(item.id);
    if (ids.isEmpty() || !m_placement)
        co_return;
    const std::weak_ptr<bool> alive = m_alive;
    // A later load supersedes this one.
    const quint64 generation = ++m_positionsGeneration;
    try {
        QHash<QString, QString> fetched = co_await m_placement->positions(ids);
        // With two overlapping loads the first holds generation 1 and the second raises the member
        // to 2, so the first reply is dropped even if it arrives last. Life is checked first
        // because the other tests read members. Unchanged keys send no signal.
        if (alive.expired() || generation != m_positionsGeneration || fetched == m_positions)
            co_return;
        m_positions = std::move(fetched);
        emit positionsChanged();
        emit changed();
    } catch (...) {
        // The previous keys stay.
    }
}

// Shows the new order at once and saves it afterwards. The order is taken by value because drop()
// and shift() return, and their plans end, while the writes are still waiting.
QCoro::Task<> SpaceSidebarModel::saveOrder(ContentTree::SaveOrder order)
{
    const auto updates = ContentTree::orderUpdates(order.itemId, order.ids, m_positions);
    if (updates.isEmpty() || !m_placement)
        co_return;
    // The snapshot has to be taken before the new keys go in, since a failed write puts it back as
    // a whole.
    const ContentTree::Positions previous = m_positions;
    for (const auto& [id, key] : updates)
        m_positions.insert(id, key);
    emit positionsChanged();
    emit changed();
    const std::weak_ptr<bool> alive = m_alive;
    const QString userId = m_workplace.account.userId;
    ItemPlacement* placement = m_placement;
    // The keys are written one after another, and the first failure ends the loop, leaving the
    // remaining ones unsent.
    for (const auto& [id, key] : updates) {
        try {
            co_await placement->place(id, order.parentId, key, userId);
        } catch (...) {
            if (alive.expired())
                co_return;
            m_positions = previous;
            // Shown by the item operations' error alert.
            m_ops->setError(OrbrinError::from(std::current_exception()));
            emit positionsChanged();
            emit changed();
            co_return;
        }
        if (alive.expired())
            co_return;
    }
    // Bumped once after the last write, not per key, so that listeners do not reload in the middle
    // of a reorder. This model listens too and reloads through changesMoved().
    if (m_changes)
        m_changes->bump();
}

QCoro::Task<> SpaceSidebarModel::moveInto(QString itemId, QString folderId)
{
    // The moved item keeps its order key; it shows in the folder after the reload.
    QPointer<ItemOps> ops = m_ops;
    // Named locals live in the coroutine's frame until the move has finished.
    const QStringList ids {itemId};
    const std::optional<QString> parent = folderId;
    co_await ops->move(ids, m_spaceId, parent);
}

ItemRef SpaceSidebarModel::itemRef(const ContentTree::Item& item) const
{
    ItemRef ref;
    ref.id = item.id;
    // The raw title, possibly empty, is passed on, so the placeholder never reaches the item
    // operations as a real title.
    ref.title = item.title;
    ref.kind = item.kind;
    ref.spaceId = m_space ? m_space->id : m_spaceId;
    ref.parentId = item.parentId;
    ref.internal = item.internal;
    ref.children = item.children;
    return ref;
}

void SpaceSidebarModel::takeTrashed()
{
    QList<ItemRef> handed = m_ops->trashed();
    if (handed.isEmpty())
        return;
    // The items were copied out before this clears them. Should clearing signal again, the nested
    // call finds an empty list and returns.
    m_ops->setTrashed({});
    if (const auto current = currentItemId()) {
        // When the open item is among the trashed ones, its page no longer fits, so the person is
        // taken to the space's overview.
        const bool open = std::any_of(handed.cbegin(), handed.cend(), [&](const ItemRef& ref) { return ref.id == *current; });
        if (open && m_navigation)
            m_navigation->go(SidebarRoute::space(m_spaceId));
    }
    // Replaces the previous batch, so undo covers the latest one.
    m_trashed = std::move(handed);
    emit trashedChanged();
}

void SpaceSidebarModel::undoTrash()
{
    // Emptied before the restore starts, so a second undo has no items left to restore.
    QList<ItemRef> items = std::exchange(m_trashed, {});
    emit trashedChanged();
    // The restore finishes even when the sidebar has gone.
    QCoro::connect(m_ops->restore(std::move(items)), m_ops, [] { });
}

void SpaceSidebarModel::dismissTrash()
{
    if (m_trashed.isEmpty())
        return;
    // Only the undo offer is dropped; nothing is sent to the backend.
    m_trashed.clear();
    emit trashedChanged();
}

void SpaceSidebarModel::navigationChanged()
{
    const auto current = currentItemId();
    // The navigator also signals when just the page's space changes. Revealing only for a
    // different item keeps such signals from reopening folders the person closed.
    if (current != m_lastItem) {
        m_lastItem = current;
        revealCurrent();
    }
    // Sent even when the item is the same, because the selected section depends on the route as
    // well.
    emit changed();
}
