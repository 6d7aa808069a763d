/*
 * Builds the organisation sidebar: top pages, apps, spaces, favourites and search over all four.
 * Rows are computed on demand from the workplace, the badges and m_entries, which come from the
 * account at first and from the spaces library once it has loaded. The order of spaces lives as
 * text in the settings under a key for user and organisation; moves write it there first and then
 * send it to the order store, and syncSpaceOrder brings in the remote one. Setters and sources
 * emit changed, after which the rows should be read again.
 */
#include "OrbrinKit/Sidebars/OrganizationSidebarModel.h"

#include "OrbrinCore/API/Backend.h"
#include "OrbrinCore/Localisation/L10n/AiAgents.h"
#include "OrbrinCore/Localisation/L10n/Nav.h"
#include "OrbrinCore/Localisation/L10nTable.h"
#include "OrbrinCore/Sidebars/SidebarOrder.h"
#include "OrbrinCore/Tasks/LabelColor.h"

#include <QCollator>
#include <QLocale>
#include <QSet>
#include <QSettings>
#include <QUrl>

#include <algorithm>

namespace {

using L10nTable::literal;

// Built once, at first use, so a later change of the default locale has no effect here. Numeric
// mode puts "Space 2" before "Space 10".
const QCollator& nameOrder()
{
    static const QCollator collator = [] {
        QLocale locale;
        // The C locale has no language rules for sorting names, so English ones are used instead.
        if (locale.language() == QLocale::C)
            locale = QLocale(QLocale::English);
        QCollator c(locale);
        c.setNumericMode(true);
        return c;
    }();
    return collator;
}

struct TopPage {
    const char* name;
    const char* icon;
};

// Maps page names to icons for destinationRow. A page added here also needs a title in topTitle,
// whose last line answers for every name it does not list.
const TopPage topPages[] {
    {"agent", "sparkles"}, {"home", "home"}, {"inbox", "bell"}, {"tasks", "squareCheckBig"},
    {"calendar", "calendarDays"}, {"chat", "messageCircle"}, {"reports", "layoutGrid"}, {"trash", "trash2"},
};

QString topTitle(const QString& name)
{
    if (name == QLatin1String("agent"))
        return L10n::AiAgents::unnamed();
    if (name == QLatin1String("home"))
        return literal("Domů");
    if (name == QLatin1String("inbox"))
        return literal("Oznámení");
    if (name == QLatin1String("tasks"))
        return literal("Úkoly");
    if (name == QLatin1String("calendar"))
        return literal("Kalendář");
    if (name == QLatin1String("chat"))
        return literal("Chat");
    if (name == QLatin1String("reports"))
        return literal("Reporty");
    return literal("Koš");
}

QString appIcon(SidebarApp app)
{
    switch (app) {
    case SidebarApp::crm: return QStringLiteral("handshakeCrm");
    case SidebarApp::finance: return QStringLiteral("circleDollarSign");
    case SidebarApp::brand: return QStringLiteral("palette");
    case SidebarApp::campaigns: return QStringLiteral("megaphone");
    }
    return {};
}

// Spaces and projects get the spacesLibrary kind, the same kind NavigatorSidebarNavigation::route
// gives those pages. With an ordinary module route their rows would not compare equal to the
// current place.
SidebarRoute moduleRoute(MoreItem item)
{
    if (item == MoreItem::spaces || item == MoreItem::projects)
        return {SidebarRoute::Kind::spacesLibrary, EnumText::raw(item), {}, item};
    return SidebarRoute::moduleItem(item);
}

} // namespace

QList<SidebarSpaceEntry> SidebarSpaceEntry::fromAccount(const Account& account, const QString& orgId)
{
    QList<SidebarSpaceEntry> out;
    for (const Space& space : account.spaces)
        if (space.orgId == orgId && !space.archived)
            out.append(fromSpace(space));
    return out;
}

// A plain space knows nothing about client, favourite, last visit or unread state, so those fields
// keep their defaults. Only fromCard fills them.
SidebarSpaceEntry SidebarSpaceEntry::fromSpace(const Space& space)
{
    SidebarSpaceEntry e;
    e.id = space.id;
    e.name = space.name;
    e.kind = space.kind;
    e.color = space.color;
    e.icon = space.icon;
    return e;
}

SidebarSpaceEntry SidebarSpaceEntry::fromCard(const SpacesCard& card)
{
    SidebarSpaceEntry e;
    e.id = card.id;
    e.name = card.name;
    e.kind = card.kind;
    e.client = card.client;
    e.color = card.color;
    e.icon = card.icon;
    e.favorite = card.favorite;
    e.visitedAt = card.visitedAt;
    e.unread = card.unread;
    return e;
}

QList<SidebarSpaceEntry> SidebarSpaceEntry::build(const SpacesLibraryModel* library, const Workplace& workplace)
{
    QList<SidebarSpaceEntry> out;
    // A loaded library decides alone, even when it has no active spaces. The workplace is used
    // only until then, so an empty library does not bring its spaces back.
    if (library && library->library()) {
        for (const auto& card : library->activeSpaces())
            out.append(fromCard(card));
        return out;
    }
    for (const auto& space : workplace.activeSpaces())
        if (!space.archived)
            out.append(fromSpace(space));
    return out;
}

OrganizationSidebarModel::OrganizationSidebarModel(Workplace workplace, QList<AvailableApp> apps,
                                                   SidebarNavigation* navigation, QSettings* defaults,
                                                   SpaceOrderStore* orders, QObject* parent)
    : QObject(parent), m_workplace(std::move(workplace)), m_apps(std::move(apps)), m_navigation(navigation),
      m_defaults(defaults), m_orders(orders)
{
    // Gives the sidebar its spaces before any library is set. It reads the members because the
    // workplace parameter has already been moved from.
    m_entries = SidebarSpaceEntry::fromAccount(m_workplace.account, m_workplace.org.id);
    if (m_navigation)
        connect(m_navigation, &SidebarNavigation::changed, this, &OrganizationSidebarModel::changed);
}

OrganizationSidebarModel::~OrganizationSidebarModel()
{
    // Cancels the token that syncSpaceOrder hands to the order store, so a load or save still
    // running there can stop.
    m_syncCancel.cancel();
}

void OrganizationSidebarModel::setBadges(Badges badges)
{
    if (m_badges == badges)
        return;
    m_badges = badges;
    emit changed();
}

void OrganizationSidebarModel::setSpaces(QList<SidebarSpaceEntry> entries, bool libraryLoaded)
{
    m_entries = std::move(entries);
    m_libraryLoaded = libraryLoaded;
    emit changed();
}

void OrganizationSidebarModel::setLibrary(SpacesLibraryModel* library)
{
    // The old library must be disconnected first, or its later changes would still run apply on
    // this model.
    disconnect(m_libraryConnection);
    m_library = library;
    const auto apply = [this] {
        const SpacesLibraryModel* shown = m_library;
        m_entries = SidebarSpaceEntry::build(shown, m_workplace);
        m_libraryLoaded = shown && shown->library();
        m_canCreateSpaces = shown && shown->canCreate();
        // Also the favourite flags of the row menus follow the library.
        emit changed();
    };
    if (m_library)
        m_libraryConnection = connect(m_library, &SpacesLibraryModel::changed, this, apply);
    // Runs once straight away, also for a null library: the entries then come from the workplace
    // again and creating spaces is switched off.
    apply();
}

void OrganizationSidebarModel::setCanCreateSpaces(bool can)
{
    if (m_canCreateSpaces == can)
        return;
    m_canCreateSpaces = can;
    emit changed();
}

// Appends the organisation's and the space's slug to the app address. With the path "/app",
// organisation "acme" and space "web" the path becomes "/app/acme/w/web". There is no link for a
// space the account does not know or without a backend.
std::optional<QString> OrganizationSidebarModel::spaceLink(const QString& spaceId) const
{
    const auto space = m_workplace.account.space(spaceId);
    if (!space || !m_workplace.backend)
        return std::nullopt;
    const auto org = m_workplace.account.org(space->orgId);
    QUrl url = m_workplace.backend->config().appURL;
    QString path = url.path();
    if (!path.endsWith(QLatin1Char('/')))
        path.append(QLatin1Char('/'));
    // The space's own organisation is preferred; the workplace's slug stands in when the account
    // does not list it.
    const QString orgSlug = org ? org->slug : m_workplace.org.slug;
    path += QString::fromUtf8(QUrl::toPercentEncoding(orgSlug)) + QStringLiteral("/w/")
        + QString::fromUtf8(QUrl::toPercentEncoding(space->slug));
    // The slugs are already percent-encoded. Strict mode takes them as they are, while the default
    // mode would encode each percent sign again, turning "%20" into "%2520".
    url.setPath(path, QUrl::StrictMode);
    return url.toString();
}

bool OrganizationSidebarModel::spacesFolded() const
{
    return m_defaults && m_defaults->value(QLatin1String(spacesFoldedKey), false).toBool();
}

void OrganizationSidebarModel::setSpacesFolded(bool folded)
{
    if (m_defaults)
        m_defaults->setValue(QLatin1String(spacesFoldedKey), folded);
    emit changed();
}

// Any page of an app selects that app's row. For an app with the items deals, companies and
// contacts, standing on contacts gives the route of deals, which is exactly the route appRows puts
// on the row. A module that belongs to no app leaves the current route as it is.
std::optional<SidebarRoute> OrganizationSidebarModel::selection() const
{
    if (!m_navigation)
        return std::nullopt;
    const SidebarRoute current = m_navigation->current();
    if (current.module)
        for (const AvailableApp& app : m_apps)
            if (app.items.contains(*current.module))
                return moduleRoute(app.items.front());
    return current;
}

QStringList OrganizationSidebarModel::topDestinations() const
{
    const Organization& org = m_workplace.org;
    QStringList out;
    // A missing role or any role other than these three does not get the agent page, and neither
    // does an organisation with a parent.
    const bool working = org.role && (*org.role == OrgRole::owner || *org.role == OrgRole::admin || *org.role == OrgRole::member);
    if (!org.parentId && working)
        out.append(QStringLiteral("agent"));
    out << QStringLiteral("home") << QStringLiteral("inbox") << QStringLiteral("tasks") << QStringLiteral("calendar")
        << QStringLiteral("chat");
    if (org.agency)
        out.append(QStringLiteral("reports"));
    return out;
}

// Inbox and tasks show a number, while chat only shows that something is unread, however many
// messages there are.
OrganizationSidebarModel::Row OrganizationSidebarModel::destinationRow(const QString& name) const
{
    Row row;
    row.kind = Row::Kind::destination;
    row.title = topTitle(name);
    for (const TopPage& page : topPages)
        if (name == QLatin1String(page.name))
            row.icon = QString::fromLatin1(page.icon);
    row.route = SidebarRoute::top(name);
    if (name == QLatin1String("inbox"))
        row.count = m_badges.inbox;
    else if (name == QLatin1String("tasks"))
        row.count = m_badges.due;
    else if (name == QLatin1String("chat"))
        row.unread = m_badges.chat > 0;
    row.identifier = QStringLiteral("sidebar.") + name;
    return row;
}

QList<OrganizationSidebarModel::Row> OrganizationSidebarModel::topRows() const
{
    QList<Row> rows;
    for (const QString& name : topDestinations())
        rows.append(destinationRow(name));
    return rows;
}

QList<OrganizationSidebarModel::Row> OrganizationSidebarModel::appRows() const
{
    QList<Row> rows;
    for (const AvailableApp& app : m_apps) {
        // An app without items has no page to open, and front() on an empty list would be
        // undefined.
        if (app.items.isEmpty())
            continue;
        Row row;
        row.kind = Row::Kind::app;
        row.title = sidebarAppName(app.app);
        row.icon = appIcon(app.app);
        row.route = moduleRoute(app.items.front());
        row.disclosure = true;
        row.identifier = QStringLiteral("sidebar.app.") + EnumText::raw(app.app);
        rows.append(row);
    }
    return rows;
}

// Works in three steps: sort by relevance, keep the first shownSpaces, then apply the stored order
// to those. As the cut comes before the stored order, a space placed first by hand is still absent
// if it did not make the cut.
QList<SidebarSpaceEntry> OrganizationSidebarModel::orderedSpaces() const
{
    QList<SidebarSpaceEntry> sorted = m_entries;
    const QCollator& names = nameOrder();
    std::stable_sort(sorted.begin(), sorted.end(), [&](const SidebarSpaceEntry& a, const SidebarSpaceEntry& b) {
        // Until the library has loaded, favourite and visit data are not used, so names alone
        // decide.
        if (m_libraryLoaded) {
            if (a.favorite != b.favorite)
                return a.favorite;
            // Visits are compared as text, newest first, which needs a time format that sorts as
            // text. A space without a visit has an empty string and follows the visited ones.
            const QString va = a.visitedAt.value_or(QString());
            const QString vb = b.visitedAt.value_or(QString());
            if (va != vb)
                return va > vb;
        }
        return names.compare(a.name, b.name) < 0;
    });
    if (sorted.size() > shownSpaces)
        sorted = sorted.mid(0, shownSpaces);
    QStringList ids;
    QHash<QString, SidebarSpaceEntry> byId;
    for (const SidebarSpaceEntry& entry : sorted) {
        ids.append(entry.id);
        // For a repeated id the first entry, the better ranked one, is kept.
        if (!byId.contains(entry.id))
            byId.insert(entry.id, entry);
    }
    QList<SidebarSpaceEntry> out;
    for (const QString& id : SidebarOrder::ordered(ids, storedOrder()))
        out.append(byId.value(id));
    return out;
}

OrganizationSidebarModel::Row OrganizationSidebarModel::spaceRow(const SidebarSpaceEntry& entry) const
{
    Row row;
    row.kind = Row::Kind::space;
    row.title = entry.name;
    row.icon = entry.icon.value_or(QString());
    row.color = entry.color;
    row.unread = entry.unread;
    row.route = SidebarRoute::space(entry.id);
    row.identifier = QStringLiteral("sidebar.space.") + entry.id;
    row.spaceId = entry.id;
    return row;
}

QList<OrganizationSidebarModel::Row> OrganizationSidebarModel::spaceRows() const
{
    QList<Row> rows;
    for (const SidebarSpaceEntry& entry : orderedSpaces())
        rows.append(spaceRow(entry));
    return rows;
}

OrganizationSidebarModel::Row OrganizationSidebarModel::allSpacesRow() const
{
    Row row;
    row.kind = Row::Kind::allSpaces;
    row.title = L10n::Nav::allSpaces();
    row.icon = QStringLiteral("layers");
    row.route = {SidebarRoute::Kind::spacesLibrary, QStringLiteral("spaces"), {}, MoreItem::spaces};
    // Counts the whole list, not just the spaces left after the cut in orderedSpaces.
    row.count = static_cast<int>(m_entries.size());
    row.identifier = QStringLiteral("sidebar.spaces");
    return row;
}

OrganizationSidebarModel::Row OrganizationSidebarModel::trashRow() const
{
    return destinationRow(QStringLiteral("trash"));
}

// A blank query gives empty results. Rows are matched by their visible titles, so the translated
// text is what a person has to type.
OrganizationSidebarModel::SearchResults OrganizationSidebarModel::search(const QString& query) const
{
    SearchResults results;
    const QString trimmed = query.trimmed();
    if (trimmed.isEmpty())
        return results;
    QList<Row> destinations = topRows();
    // Trash is not among the top rows but should still be found.
    destinations.append(trashRow());
    for (const Row& row : destinations)
        if (sidebarMatches(row.title, trimmed))
            results.destinations.append(row);
    for (const Row& row : appRows())
        if (sidebarMatches(row.title, trimmed))
            results.apps.append(row);
    // Searches the full list instead of orderedSpaces, so spaces beyond the shown ones can be
    // found, also by their client's name. Hits are sorted by name, and the stored order plays no
    // part.
    QList<SidebarSpaceEntry> spaces;
    for (const SidebarSpaceEntry& entry : m_entries)
        if (sidebarMatches(entry.name, trimmed) || (entry.client && sidebarMatches(*entry.client, trimmed)))
            spaces.append(entry);
    std::stable_sort(spaces.begin(), spaces.end(), [](const SidebarSpaceEntry& a, const SidebarSpaceEntry& b) {
        return nameOrder().compare(a.name, b.name) < 0;
    });
    for (const SidebarSpaceEntry& entry : spaces)
        results.spaces.append(spaceRow(entry));
    for (const FavoriteEntry& favorite : visibleFavorites())
        if (sidebarMatches(favorite.item ? favorite.item->title : favorite.space.name, trimmed))
            results.favorites.append(favorite);
    return results;
}

// Takes the first hit in the order destinations, apps, spaces, favourites. A query that matches
// both an app and a space therefore opens the app.
std::optional<SidebarRoute> OrganizationSidebarModel::submit(const QString& query) const
{
    const SearchResults results = search(query);
    if (!results.destinations.isEmpty())
        return results.destinations.front().route;
    if (!results.apps.isEmpty())
        return results.apps.front().route;
    if (!results.spaces.isEmpty())
        return results.spaces.front().route;
    if (!results.favorites.isEmpty()) {
        const FavoriteEntry& first = results.favorites.front();
        return first.item ? SidebarRoute::item(first.item->id) : SidebarRoute::space(first.space.id);
    }
    return std::nullopt;
}

QStringList OrganizationSidebarModel::storedOrder() const
{
    if (!m_defaults)
        return {};
    const QString text = m_defaults->value(spaceOrderKey(m_workplace.account.userId, m_workplace.org.id)).toString();
    // Skipping empty parts matters for a missing value: splitting an empty text would otherwise
    // give a list with one empty id.
    return text.split(QLatin1Char(','), Qt::SkipEmptyParts);
}

bool OrganizationSidebarModel::moveSpace(const QString& draggedId, const QString& targetId, SidebarDropPlace place)
{
    QStringList visible;
    for (const SidebarSpaceEntry& entry : orderedSpaces())
        visible.append(entry.id);
    if (!visible.contains(draggedId))
        return false;
    // Every place except before puts the space after the target, and that includes into.
    saveSpaceOrder(SidebarOrder::move(visible, draggedId, targetId, place != SidebarDropPlace::before));
    return true;
}

void OrganizationSidebarModel::shiftSpace(const QString& id, int offset)
{
    QStringList visible;
    for (const SidebarSpaceEntry& entry : orderedSpaces())
        visible.append(entry.id);
    saveSpaceOrder(SidebarOrder::shift(visible, id, offset));
}

void OrganizationSidebarModel::saveSpaceOrder(const QStringList& visible)
{
    if (!m_defaults)
        return;
    const QString key = spaceOrderKey(m_workplace.account.userId, m_workplace.org.id);
    // The visible list holds at most shownSpaces ids, so it is merged into the stored order.
    // Writing it alone would lose the places stored for the other spaces.
    const QString text = SidebarOrder::merged(visible, storedOrder()).join(QLatin1Char(','));
    // An unchanged order causes no write, no signal and no remote save.
    if (text == m_defaults->value(key).toString())
        return;
    m_defaults->setValue(key, text);
    emit changed();
    if (!m_orders)
        return;
    // The coroutine takes what it needs as parameters, which are copied into its frame. Captures
    // would live in the lambda object, which is gone once this function returns, while the save
    // may still be running.
    auto save = [](SpaceOrderStore* orders, QStringList ids, QString userId, QString orgId) -> QCoro::Task<> {
        try {
            co_await orders->save(std::move(ids), std::move(userId), std::move(orgId));
        } catch (...) {
            // The local order stays; nothing is retried.
        }
    };
    QCoro::connect(save(m_orders, storedOrder(), m_workplace.account.userId, m_workplace.org.id), this, [] { });
}

// The remote order wins over the local one. The local order is uploaded only when the store has no
// value at all; an empty remote list is still a value and clears the local order. A failed load
// changes nothing.
QCoro::Task<> OrganizationSidebarModel::syncSpaceOrder()
{
    if (!m_orders || !m_defaults)
        co_return;
    // The model may be destroyed while the load is awaited. The weak pointer reveals that
    // afterwards, and the ids, store and token are copied to locals so that the calls do not need
    // the members.
    const std::weak_ptr<bool> alive = m_alive;
    const QString userId = m_workplace.account.userId;
    const QString orgId = m_workplace.org.id;
    SpaceOrderStore* orders = m_orders;
    const Supabase::CancelToken token = m_syncCancel.token();
    std::optional<QStringList> remote;
    try {
        remote = co_await orders->load(userId, orgId, token);
    } catch (...) {
        co_return;
    }
    // Must come before any member is touched, since m_defaults and the signal belong to this
    // object.
    if (alive.expired())
        co_return;
    const QString key = spaceOrderKey(userId, orgId);
    if (remote) {
        const QString text = remote->join(QLatin1Char(','));
        if (text != m_defaults->value(key).toString()) {
            m_defaults->setValue(key, text);
            emit changed();
        }
        co_return;
    }
    const QStringList local = storedOrder();
    if (local.isEmpty())
        co_return;
    // From here on only locals are used, so no second check is needed after this await. A failed
    // upload leaves the local order in place.
    try {
        co_await orders->save(local, userId, orgId, token);
    } catch (...) {
    }
}

void OrganizationSidebarModel::setFavorites(FavoritesModel* favorites)
{
    // Removes just the connections from the old favourites to this object; other listeners keep
    // theirs.
    if (m_favorites)
        disconnect(m_favorites, nullptr, this, nullptr);
    m_favorites = favorites;
    if (m_favorites)
        connect(m_favorites, &FavoritesModel::changed, this, &OrganizationSidebarModel::changed);
    emit changed();
}

// Favourites whose space is not among the workplace's active spaces are hidden, not removed. The
// entries keep the order of the favourites model.
QList<FavoriteEntry> OrganizationSidebarModel::visibleFavorites() const
{
    if (!m_favorites)
        return {};
    QSet<QString> active;
    for (const auto& space : m_workplace.activeSpaces())
        active.insert(space.id);
    QList<FavoriteEntry> out;
    for (const auto& favorite : m_favorites->entries())
        if (active.contains(favorite.space.id))
            out.append(favorite);
    return out;
}

// The list holds the ids in the order shown and decides which moves the row offers. In a list of
// a, b and c, a can only move down, c only up and b both ways. A single row gets no move items.
OrganizationSidebarModel::FavoriteRow OrganizationSidebarModel::favoriteRow(const FavoriteEntry& favorite,
                                                                            const QStringList& list) const
{
    FavoriteRow row;
    row.id = favorite.id;
    if (favorite.item) {
        row.title = favorite.item->title;
        row.tooltip = favorite.item->title + QStringLiteral(" · ") + favorite.space.name;
        row.route = SidebarRoute::item(favorite.item->id);
        row.icon = favorite.item->iconName();
        row.tint = QStringLiteral("InkMuted");
    } else {
        row.title = favorite.space.name;
        row.tooltip = favorite.space.name;
        row.route = SidebarRoute::space(favorite.space.id);
        row.icon = favorite.space.icon;
        row.spaceIcon = true;
        row.filled = true;
        // A missing or unknown colour becomes gray.
        const auto color = favorite.space.color ? EnumText::from<LabelColor>(*favorite.space.color) : std::nullopt;
        row.tint = EnumText::raw(color.value_or(LabelColor::gray));
    }
    row.canCopyLink = m_workplace.account.space(favorite.space.id).has_value();
    row.moveItems = list.size() > 1;
    // moveItems is tested first, so first() is not called on an empty list.
    row.canMoveUp = row.moveItems && list.first() != favorite.id;
    row.canMoveDown = row.moveItems && list.last() != favorite.id;
    return row;
}

// A favourite cannot be dropped into another one, and the dragged id must be among the visible
// favourites. The result true means that the move was started; its outcome is not waited for.
bool OrganizationSidebarModel::moveFavorite(const QString& draggedId, const FavoriteEntry& target,
                                            SidebarDropPlace place)
{
    if (!m_favorites || place == SidebarDropPlace::into)
        return false;
    const auto visible = visibleFavorites();
    const bool known = std::any_of(visible.begin(), visible.end(),
                                   [&](const FavoriteEntry& f) { return f.id == draggedId; });
    if (!known)
        return false;
    QCoro::connect(m_favorites->move(draggedId, target.id, place), this, [] { });
    return true;
}

void OrganizationSidebarModel::shiftFavorite(const QString& id, int offset, const QStringList& list)
{
    if (m_favorites)
        QCoro::connect(m_favorites->shift(id, offset, list), this, [] { });
}

void OrganizationSidebarModel::removeFavorite(const FavoriteEntry& favorite)
{
    if (m_favorites)
        QCoro::connect(m_favorites->remove(favorite), this, [] { });
}

std::optional<QString> OrganizationSidebarModel::favoriteLink(const FavoriteEntry& favorite) const
{
    // An item's link extends its space's link, so it is missing whenever that one is. For item "7"
    // the path "/acme/w/web" becomes "/acme/w/web/i/7".
    auto link = spaceLink(favorite.space.id);
    if (!link || !favorite.item)
        return link;
    QUrl url(*link);
    // The existing path is read in encoded form and written back in strict mode, so its escapes
    // are neither decoded nor encoded twice.
    url.setPath(url.path(QUrl::FullyEncoded) + QStringLiteral("/i/")
                    + QString::fromUtf8(QUrl::toPercentEncoding(favorite.item->id)),
                QUrl::StrictMode);
    return url.toString();
}

bool OrganizationSidebarModel::favoritesFolded() const
{
    // Unfolded is the default, both for a key that was not written yet and when there are no
    // settings.
    return m_defaults && m_defaults->value(QLatin1String(favoritesFoldedKey), false).toBool();
}

void OrganizationSidebarModel::setFavoritesFolded(bool folded)
{
    if (m_defaults)
        m_defaults->setValue(QLatin1String(favoritesFoldedKey), folded);
    emit changed();
}
