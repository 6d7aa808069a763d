/*
 * Moves the main window between places and tabs, and keeps the tabs of each organisation in the
 * settings. Navigation builds an altered copy of the tab list and hands it to setTabs(), which
 * emits changed(); when the shown page changes, the values tied to the old page are cleared, and a
 * delayed save is started. Stored tabs form one JSON object keyed by organisation id. loadTabs()
 * has to name an organisation before anything is written, and switchOrganization() takes that name
 * away after a last save. The tab list never becomes empty, because closing the only tab puts a
 * fresh one in its place.
 */
#include "OrbrinKit/Shell/Navigator.h"

#include "OrbrinCore/Records/Account.h"
#include "OrbrinKit/Shell/SharedLinks.h"
#include "OrbrinKit/Shell/ShellSession.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSettings>

#include <algorithm>

BrowserTab BrowserTab::fresh(Destination first)
{
    return {QUuid::createUuid(), {std::move(first)}, 0};
}

Destination destinationForMoreItem(MoreItem item)
{
    using K = Destination::Kind;
    switch (item) {
    case MoreItem::spaces: return K::spaces;
    case MoreItem::projects: return K::projects;
    case MoreItem::reports: return K::reports;
    case MoreItem::favorites: return K::favorites;
    case MoreItem::inbox: return K::inbox;
    case MoreItem::trash: return K::trash;
    case MoreItem::time: return K::time;
    case MoreItem::finances: return K::finances;
    case MoreItem::deals: return K::deals;
    case MoreItem::companies: return K::companies;
    case MoreItem::contacts: return K::contacts;
    case MoreItem::automations: return K::automations;
    case MoreItem::campaigns: return K::campaigns;
    case MoreItem::ads: return K::ads;
    case MoreItem::brands: return K::brands;
    case MoreItem::brandAssets: return K::brandAssets;
    }
    // Reached by a value without a case above; as there is no default label, the compiler can warn
    // about a MoreItem that was left out.
    return K::home;
}

Navigator::Navigator(QSettings* defaults, Supabase::Clock* clock, QObject* parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_clock(clock)
    , m_tabs {BrowserTab::fresh()}
    , m_currentTab(m_tabs.first().id)
{
}

Navigator::~Navigator() = default;

// The shown tab is kept by id because positions shift when tabs are inserted or removed. An id not
// in the list counts as position 0, which is valid while there is at least one tab.
int Navigator::currentIndex() const
{
    for (int i = 0; i < m_tabs.size(); ++i)
        if (m_tabs[i].id == m_currentTab)
            return i;
    return 0;
}

// Replaces the list and the shown id together, so observers get a single changed() and do not see
// a new list with an old id. Callers pass an id that is in the list they pass.
void Navigator::setTabs(QList<BrowserTab> tabs, QUuid current)
{
    if (tabs == m_tabs && current == m_currentTab)
        return;
    m_tabs = std::move(tabs);
    m_currentTab = current;
    emit changed();
}

// The inspected task and the page's space belong to the page being left. Each of the two may emit
// its own changed(), separate from the one of setTabs().
void Navigator::leavePage()
{
    setInspected(std::nullopt);
    setPageSpaceId(std::nullopt);
}

void Navigator::go(const Destination& destination)
{
    const int position = currentIndex();
    BrowserTab tab = m_tabs[position];
    // Going to the place already shown adds no history entry and keeps the inspected task.
    if (tab.current() == destination)
        return;
    leavePage();
    // Places ahead of the shown one are cut off before the new one is added: with home, tasks,
    // chat and index 1, going to inbox gives home, tasks, inbox and index 2.
    tab.history = tab.history.mid(0, tab.index + 1);
    tab.history.append(destination);
    tab.index = tab.history.size() - 1;
    QList<BrowserTab> tabs = m_tabs;
    tabs[position] = std::move(tab);
    setTabs(std::move(tabs), m_currentTab);
    scheduleSave();
}

void Navigator::openTab(const Destination& destination, std::optional<QUuid> after)
{
    BrowserTab tab = BrowserTab::fresh(destination);
    qsizetype position = currentIndex() + 1;
    // An id that is not in the list leaves the default position, just right of the current tab.
    if (after) {
        const auto found = std::find_if(m_tabs.begin(), m_tabs.end(), [&](const BrowserTab& t) { return t.id == *after; });
        if (found != m_tabs.end())
            position = (found - m_tabs.begin()) + 1;
    }
    QList<BrowserTab> tabs = m_tabs;
    tabs.insert(position, tab);
    setTabs(std::move(tabs), tab.id);
    leavePage();
    scheduleSave();
}

void Navigator::selectTab(const QUuid& id)
{
    // Selecting the shown tab again must stop here, or leavePage() would clear its inspected task.
    if (id == m_currentTab || std::none_of(m_tabs.begin(), m_tabs.end(), [&](const BrowserTab& t) { return t.id == id; }))
        return;
    setTabs(m_tabs, id);
    leavePage();
    scheduleSave();
}

void Navigator::selectAdjacentTab(int offset)
{
    const int n = static_cast<int>(m_tabs.size());
    if (n < 2)
        return;
    // The remainder of a negative offset is negative or zero, so n is added before the second
    // remainder. With three tabs, position 0 and offset -4, this is (0 - 1 + 3) % 3 = 2, the last
    // tab.
    const int target = ((currentIndex() + offset % n) + n) % n;
    selectTab(m_tabs[target].id);
}

void Navigator::closeTab(const QUuid& id)
{
    const auto found = std::find_if(m_tabs.begin(), m_tabs.end(), [&](const BrowserTab& t) { return t.id == id; });
    if (found == m_tabs.end())
        return;
    const qsizetype position = found - m_tabs.begin();
    QList<BrowserTab> closed = m_closedTabs;
    closed.append(*found);
    // The oldest closed tab is at the front and goes first once the limit is passed;
    // reopenClosedTab() takes from the other end.
    while (closed.size() > closedLimit)
        closed.removeFirst();
    assign(m_closedTabs, std::move(closed));

    if (m_tabs.size() == 1) {
        BrowserTab fresh = BrowserTab::fresh();
        setTabs({fresh}, fresh.id);
        leavePage();
    } else {
        QList<BrowserTab> tabs = m_tabs;
        tabs.removeAt(position);
        if (id == m_currentTab) {
            // The right neighbour moves into the freed position and is shown next; without one,
            // the left neighbour is. Closing position 1 of three shows the former position 2, and
            // closing position 2 gives min(2, 1) = 1.
            const qsizetype next = std::min(position, tabs.size() - 1);
            // Read before the list is moved into setTabs(), since the moved-from list can no
            // longer be relied on for the id.
            const QUuid nextId = tabs[next].id;
            setTabs(std::move(tabs), nextId);
            leavePage();
        } else {
            // Closing a background tab leaves the shown page as it is, so leavePage() is not
            // called.
            setTabs(std::move(tabs), m_currentTab);
        }
    }
    scheduleSave();
}

// The tab closed last comes back with its old id, history and index, but beside the current tab
// and not at its former position.
void Navigator::reopenClosedTab()
{
    if (m_closedTabs.isEmpty())
        return;
    QList<BrowserTab> closed = m_closedTabs;
    BrowserTab tab = closed.takeLast();
    assign(m_closedTabs, std::move(closed));
    QList<BrowserTab> tabs = m_tabs;
    tabs.insert(std::min<qsizetype>(currentIndex() + 1, tabs.size()), tab);
    setTabs(std::move(tabs), tab.id);
    leavePage();
    scheduleSave();
}

void Navigator::back()
{
    if (!canGoBack())
        return;
    leavePage();
    QList<BrowserTab> tabs = m_tabs;
    // Only the index moves; the entries ahead stay available to forward() until go() cuts them
    // off.
    tabs[currentIndex()].index -= 1;
    setTabs(std::move(tabs), m_currentTab);
    scheduleSave();
}

void Navigator::forward()
{
    if (!canGoForward())
        return;
    leavePage();
    QList<BrowserTab> tabs = m_tabs;
    tabs[currentIndex()].index += 1;
    setTabs(std::move(tabs), m_currentTab);
    scheduleSave();
}

void Navigator::showTask(const TaskRef& ref)
{
    const Destination::Kind kind = currentDestination().kind;
    // A space, a project and home keep their place when a task is shown; from anywhere else the
    // window goes to the tasks first.
    if (kind != Destination::Kind::space && kind != Destination::Kind::project && kind != Destination::Kind::home)
        go(Destination::Kind::tasks);
    // Has to follow go(), whose leavePage() would otherwise clear the task again.
    setInspected(ref);
}

// An inspected task is closed directly. With none, the counter is raised, which always differs
// from its old value and so reaches observers through changed().
void Navigator::toggleInspector()
{
    if (m_inspected)
        setInspected(std::nullopt);
    else
        assign(m_inspectorToggles, m_inspectorToggles + 1);
}

std::optional<CalendarDay> Navigator::newTaskDueDay(const CalendarDay& today) const
{
    switch (currentDestination().kind) {
    case Destination::Kind::home: return today;
    case Destination::Kind::calendar: return m_calendarDay.value_or(today);
    default: return std::nullopt;
    }
}

void Navigator::requestNewTask(const CalendarDay& today, const QString& title, const QString& details)
{
    const Destination& here = currentDestination();
    std::optional<QString> spaceId = m_pageSpaceId;
    // On a space's own place the id of that place wins over the one set through setPageSpaceId().
    if (here.kind == Destination::Kind::space)
        spaceId = here.id();
    setNewTask(NewTaskRequest {QUuid::createUuid(), std::move(spaceId), newTaskDueDay(today), title, details});
}

void Navigator::open(const DeepLink& link, const std::optional<Account>& account, ShellSession& session)
{
    // An invitation is only handed on: it needs no account and changes neither organisation nor
    // tabs.
    if (const auto* invite = std::get_if<DeepLink::Invite>(&link.value)) {
        InvitationLinks::shared().setToken(invite->token);
        return;
    }
    // The link's organisation, when the account knows it.
    std::optional<Organization> linkOrg;
    if (const auto slug = link.org(); slug && account)
        linkOrg = account->orgBySlug(*slug);
    // The switch comes before the visit below because it replaces all tabs; done later, it would
    // discard the place just opened.
    if (linkOrg && linkOrg->id != session.currentOrgId()) {
        session.chooseOrganization(*linkOrg);
        switchOrganization();
    }
    auto findSpace = [&](const QString& slug) -> std::optional<Space> {
        if (!account)
            return std::nullopt;
        // The slug is matched within the link's organisation when that is known; otherwise the
        // first space with this slug in any organisation is taken.
        for (const Space& space : account->spaces)
            if (space.slug == slug && (!linkOrg || space.orgId == linkOrg->id))
                return space;
        return std::nullopt;
    };
    // Each branch ends in a place even when the lookup fails: an unknown space leads to the list
    // of spaces, and a task in an unknown space leads to the inbox.
    std::visit(
        [&](const auto& l) {
            using T = std::decay_t<decltype(l)>;
            if constexpr (std::is_same_v<T, DeepLink::Item>) {
                go(Destination::item(l.itemId));
            } else if constexpr (std::is_same_v<T, DeepLink::Chat>) {
                go(Destination::Kind::chat);
                setChannelId(l.channelId);
            } else if constexpr (std::is_same_v<T, DeepLink::Inbox>) {
                go(Destination::Kind::inbox);
            } else if constexpr (std::is_same_v<T, DeepLink::Space>) {
                if (const auto space = findSpace(l.spaceSlug))
                    go(Destination::space(space->id));
                else
                    go(Destination::Kind::spaces);
            } else if constexpr (std::is_same_v<T, DeepLink::Task>) {
                if (const auto space = findSpace(l.spaceSlug))
                    showTask(TaskRef {space->id, l.seq});
                else
                    go(Destination::Kind::inbox);
            }
        },
        link.value);
}

void Navigator::switchOrganization()
{
    CRMHandoff::shared().clear();
    // Must run while m_orgId still names the organisation being left, as the tabs are stored under
    // that id. It also cancels a pending delayed save.
    saveTabs();
    // From here scheduleSave() and saveTabs() write nothing until loadTabs() names the next
    // organisation.
    m_orgId.reset();
    BrowserTab fresh = BrowserTab::fresh();
    setTabs({fresh}, fresh.id);
    assign(m_closedTabs, QList<BrowserTab> {});
    setInspected(std::nullopt);
    setPageSpaceId(std::nullopt);
    setChannelId(std::nullopt);
    setNewTask(std::nullopt);
    setSearching(false);
}

// Stored tabs.

namespace {

// The stored value: organisation id to {"tabs", "current"}; none when absent
// or unreadable.
std::optional<QJsonObject> readStored(QSettings* defaults)
{
    if (!defaults)
        return std::nullopt;
    const QVariant stored = defaults->value(QLatin1String(Navigator::tabsKey));
    if (!stored.isValid())
        return std::nullopt;
    QJsonParseError error {};
    const QJsonDocument document = QJsonDocument::fromJson(stored.toByteArray(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject root = document.object();
    // One malformed entry makes the whole value unreadable, for all organisations. In return,
    // loadTabs() can rely on the shape: a numeric current, and tabs that each have a history array
    // and a numeric index.
    for (const QJsonValue& kept : root) {
        if (!kept.isObject())
            return std::nullopt;
        const QJsonObject object = kept.toObject();
        const QJsonValue current = object.value(QLatin1String("current"));
        const QJsonValue tabs = object.value(QLatin1String("tabs"));
        if (!current.isDouble() || !tabs.isArray())
            return std::nullopt;
        for (const QJsonValue& tab : tabs.toArray()) {
            const QJsonObject t = tab.toObject();
            if (!tab.isObject() || !t.value(QLatin1String("history")).isArray()
                || !t.value(QLatin1String("index")).isDouble())
                return std::nullopt;
        }
    }
    return root;
}

} // namespace

QJsonObject keptTab(const BrowserTab& tab)
{
    const qsizetype n = tab.history.size();
    // The index shifts with the places dropped from the front. With 35 places 5 are dropped, so
    // index 33 becomes 28, while index 3 would become -2 and is raised to 0.
    const qsizetype dropped = n > Navigator::storedHistoryLimit ? n - Navigator::storedHistoryLimit : 0;
    QJsonArray history;
    for (qsizetype i = dropped; i < n; ++i)
        history.append(KeptDestination {tab.history[i]}.toJSON());
    return {{QStringLiteral("history"), history},
            {QStringLiteral("index"), static_cast<double>(std::max<qsizetype>(tab.index - dropped, 0))}};
}

void Navigator::scheduleSave()
{
    if (!m_orgId)
        return;
    // Each new change restarts the delay, so a quick run of moves ends in one write, a second
    // after the last of them.
    m_saving.cancel();
    // The callback may outlive the navigator; the guarded pointer then turns null and nothing is
    // saved.
    QPointer<Navigator> self(this);
    m_saving = m_clock->singleShot(saveDelay, [self] {
        if (self)
            self->saveTabs();
    });
}

void Navigator::saveTabs()
{
    m_saving.cancel();
    if (!m_orgId || !m_defaults)
        return;
    // The stored object is read again so that the entries of other organisations are written back
    // unchanged. If it is absent or unreadable, a new one is started.
    QJsonObject root = readStored(m_defaults).value_or(QJsonObject {});
    QJsonArray tabs;
    for (const BrowserTab& tab : m_tabs)
        tabs.append(keptTab(tab));
    // The shown tab is stored by position because ids are not stored, and loadTabs() gives every
    // tab a new one.
    root.insert(*m_orgId, QJsonObject {{QStringLiteral("tabs"), tabs},
                                       {QStringLiteral("current"), static_cast<double>(currentIndex())}});
    m_defaults->setValue(QLatin1String(tabsKey), QJsonDocument(root).toJson(QJsonDocument::Compact));
}

void Navigator::forgetStoredTabs()
{
    if (m_defaults)
        m_defaults->remove(QLatin1String(tabsKey));
}

bool Navigator::isUntouched() const
{
    return m_tabs.size() == 1 && m_tabs.first().history == QList<Destination> {Destination::Kind::home}
        && !m_inspected && !m_newTask && !m_channelId;
}

void Navigator::loadTabs(const QString& orgId, const Account& account)
{
    if (m_orgId == orgId)
        return;
    // Set even when nothing is restored below, because saving depends on it.
    m_orgId = orgId;
    // Whatever was opened before this call, such as the place of a link, wins over the stored
    // tabs.
    if (!isUntouched())
        return;
    const std::optional<QJsonObject> stored = readStored(m_defaults);
    if (!stored || !stored->contains(orgId))
        return;
    const QJsonObject kept = stored->value(orgId).toObject();
    const QJsonArray storedTabs = kept.value(QLatin1String("tabs")).toArray();
    const qint64 storedCurrent = kept.value(QLatin1String("current")).toInteger();

    QList<BrowserTab> restored;
    std::optional<qsizetype> currentPosition;
    for (qsizetype t = 0; t < storedTabs.size(); ++t) {
        const QJsonObject storedTab = storedTabs[t].toObject();
        const QJsonArray entries = storedTab.value(QLatin1String("history")).toArray();
        const qint64 k = storedTab.value(QLatin1String("index")).toInteger();
        QList<Destination> history;
        qsizetype below = 0;
        bool shownSurvived = false;
        for (qsizetype i = 0; i < entries.size(); ++i) {
            std::optional<Destination> place = KeptDestination::fromJSON(entries[i]).value;
            // A stored space the account does not have is dropped from the history like an
            // unreadable place.
            if (place && place->kind == Destination::Kind::space && !account.space(place->id()))
                place.reset();
            if (!place)
                continue;
            history.append(*place);
            if (i < k)
                ++below;
            if (i == k)
                shownSurvived = true;
        }
        // A tab left without places is skipped, since BrowserTab::current() needs at least one
        // entry.
        if (history.isEmpty())
            continue;
        // Points at the shown place, or at the nearest survivor before it. With home, a lost
        // space, tasks and index 2, one survivor lies below, so index 1 shows tasks. With index 1
        // the shown place is lost, and 1 - 1 = 0 shows home. If nothing survives before a lost
        // place, -1 is raised to 0.
        qsizetype index = shownSurvived ? below : below - 1;
        index = std::clamp<qsizetype>(index, 0, history.size() - 1);
        // Notes where the current tab lands after earlier tabs were skipped: if tab 0 is dropped,
        // stored position 1 becomes 0. If the current tab itself is dropped, the first restored
        // tab is shown.
        if (t == storedCurrent)
            currentPosition = restored.size();
        restored.append(BrowserTab {QUuid::createUuid(), std::move(history), index});
    }
    if (restored.isEmpty())
        return;
    const qsizetype position = std::clamp<qsizetype>(currentPosition.value_or(0), 0, restored.size() - 1);
    const QUuid current = restored[position].id;
    setTabs(std::move(restored), current);
}
