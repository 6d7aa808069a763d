/*
 * Holds the navigation state of the main window and tells observers of changes through one signal.
 * A BrowserTab is a history with an index into it, and the Navigator keeps the open tabs, the id
 * of the shown one and the recently closed ones. Requests to the window are optional values or
 * counters that pass through assign(). As changed() carries no arguments, an observer reads the
 * getters again to learn what is new. Tabs are stored only between loadTabs() and the next
 * switchOrganization().
 */
#pragma once

#include "OrbrinCore/Base/CalendarDay.h"
#include "OrbrinCore/Events/EventKey.h"
#include "OrbrinCore/Navigation/DeepLink.h"
#include "OrbrinCore/Navigation/Destination.h"
#include "OrbrinCore/Sidebars/MoreCatalog.h"
#include "SupabaseClient/Clock.h"

#include <QList>
#include <QObject>
#include <QUuid>

#include <optional>

// Forward declarations are enough while the header uses these types only through pointers and
// references; a member holding one by value would need the full definition.
struct Account;
class QSettings;
class ShellSession;

// One tab of the main window with its own back and forward history.
struct BrowserTab {
    QUuid id;
    // Oldest place first and never empty, because current() reads from it without a check.
    QList<Destination> history;
    // Position of the shown place, from 0 to the size of the history less one; smaller positions
    // are behind it and larger ones ahead.
    qsizetype index = 0;

    static BrowserTab fresh(Destination first = Destination::Kind::home);
    const Destination& current() const { return history[index]; }

    // Compares the id and the index as well, so a step back or forward counts as a change in
    // setTabs(), and two fresh tabs on the same place are not equal.
    bool operator==(const BrowserTab&) const = default;
};

enum class OrganizationSheet { create, join };

// Pairs each value with its text; a new enumerator needs its own row here.
constexpr auto enumTexts(OrganizationSheet)
{
    return std::to_array<EnumEntry<OrganizationSheet>>(
        {{OrganizationSheet::create, "create"}, {OrganizationSheet::join, "join"}});
}

Destination destinationForMoreItem(MoreItem item);

// What the main window shows: tabs with their histories, and the requests
// through which menus, toolbar, tools and pages ask the window for something.
// Every observed value emits `changed()` only when it really changes.
class Navigator final : public QObject {
    Q_OBJECT

public:
    struct NewTaskRequest {
        // New for each request made by requestNewTask(), so asking twice with the same texts still
        // differs and emits changed().
        QUuid id;
        std::optional<QString> spaceId;
        std::optional<CalendarDay> dueOn;
        QString title;
        QString details;
        bool operator==(const NewTaskRequest&) const = default;
    };
    struct CalendarEvent {
        EventKey key;
        CalendarDay day;
        bool operator==(const CalendarEvent&) const = default;
    };

    static constexpr const char* tabsKey = "orbrin.mac.tabs";
    static constexpr int closedLimit = 10;
    static constexpr int storedHistoryLimit = 30;
    static constexpr std::chrono::milliseconds saveDelay {1000};

    // `defaults` holds the stored tabs; `clock` times the delayed save.
    Navigator(QSettings* defaults, Supabase::Clock* clock, QObject* parent = nullptr);
    ~Navigator() override;

    const QList<BrowserTab>& tabs() const { return m_tabs; }
    QUuid currentTab() const { return m_currentTab; }
    const QList<BrowserTab>& closedTabs() const { return m_closedTabs; }
    const std::optional<QString>& orgId() const { return m_orgId; }
    int currentIndex() const;
    // Refers into the tab list, so the reference must not be kept across a call that changes the
    // tabs. The same holds for currentDestination().
    const BrowserTab& current() const { return m_tabs[currentIndex()]; }
    const Destination& currentDestination() const { return current().current(); }
    bool savePending() const { return m_saving.isActive(); }

    // Observed requests and counters.
    int inspectorToggles() const { return m_inspectorToggles; }
    const std::optional<TaskRef>& inspected() const { return m_inspected; }
    const std::optional<QString>& channelId() const { return m_channelId; }
    const std::optional<NewTaskRequest>& newTask() const { return m_newTask; }
    bool searching() const { return m_searching; }
    const std::optional<OrganizationSheet>& organizationSheet() const { return m_organizationSheet; }
    int refreshes() const { return m_refreshes; }
    const std::optional<CalendarDay>& calendarDay() const { return m_calendarDay; }
    const std::optional<CalendarDay>& calendarJump() const { return m_calendarJump; }
    bool assistantShown() const { return m_assistantShown; }
    int newAgentChat() const { return m_newAgentChat; }
    int newEvent() const { return m_newEvent; }
    const std::optional<CalendarEvent>& calendarEvent() const { return m_calendarEvent; }
    const std::optional<QString>& pageSpaceId() const { return m_pageSpaceId; }

    void setInspected(std::optional<TaskRef> value) { assign(m_inspected, std::move(value)); }
    void setChannelId(std::optional<QString> value) { assign(m_channelId, std::move(value)); }
    void setNewTask(std::optional<NewTaskRequest> value) { assign(m_newTask, std::move(value)); }
    void setSearching(bool value) { assign(m_searching, value); }
    void setOrganizationSheet(std::optional<OrganizationSheet> value) { assign(m_organizationSheet, value); }
    void setCalendarDay(std::optional<CalendarDay> value) { assign(m_calendarDay, value); }
    void setCalendarJump(std::optional<CalendarDay> value) { assign(m_calendarJump, value); }
    void setAssistantShown(bool value) { assign(m_assistantShown, value); }
    void setCalendarEvent(std::optional<CalendarEvent> value) { assign(m_calendarEvent, std::move(value)); }
    void setPageSpaceId(std::optional<QString> value) { assign(m_pageSpaceId, std::move(value)); }
    // This counter and the two below stand for requests without data: an observer compares the
    // number with the one it saw last. Raising it always makes a difference, so each call emits
    // changed().
    void refresh() { assign(m_refreshes, m_refreshes + 1); }
    void requestNewAgentChat() { assign(m_newAgentChat, m_newAgentChat + 1); }
    void requestNewEvent() { assign(m_newEvent, m_newEvent + 1); }

    void go(const Destination& destination);
    void openTab(const Destination& destination, std::optional<QUuid> after = std::nullopt);
    void selectTab(const QUuid& id);
    void selectAdjacentTab(int offset);
    void closeTab(const QUuid& id);
    void reopenClosedTab();
    void back();
    void forward();
    bool canGoBack() const { return current().index > 0; }
    // With three places the last index is 2, so index 1 can go forward and index 2 cannot.
    bool canGoForward() const { return current().index < current().history.size() - 1; }
    void showTask(const TaskRef& ref);
    void toggleInspector();
    void requestNewTask(const CalendarDay& today, const QString& title = {}, const QString& details = {});
    // The default due day of a new task on the current place.
    std::optional<CalendarDay> newTaskDueDay(const CalendarDay& today) const;
    void open(const DeepLink& link, const std::optional<Account>& account, ShellSession& session);
    void switchOrganization();

    // Stored tabs per organisation.
    void scheduleSave();
    void saveTabs();
    void loadTabs(const QString& orgId, const Account& account);
    bool isUntouched() const;
    // Removes every organisation's stored tabs (on sign-out).
    void forgetStoredTabs();

signals:
    void changed();

private:
    // Compares before it writes and emits after the field holds the new value, so a slot that
    // reads the getter sees the new state. The value is taken as a copy, which lets a caller pass
    // one computed from the field itself.
    template <class T>
    void assign(T& field, T value)
    {
        if (field == value)
            return;
        field = std::move(value);
        emit changed();
    }
    void setTabs(QList<BrowserTab> tabs, QUuid current);
    void leavePage();

    // Not owned, and may be null: then no tabs are read or written, and everything else works as
    // usual.
    QSettings* m_defaults;
    // Not owned; scheduleSave() uses it without a null check, so it must be valid once an
    // organisation is set.
    Supabase::Clock* m_clock;
    // Must stay declared before m_currentTab: members are initialised in this order, and the
    // constructor takes the current id from the first tab.
    QList<BrowserTab> m_tabs;
    QUuid m_currentTab;
    // Ordered from the oldest to the one closed last, at most closedLimit of them. Emptied on a
    // switch of organisation, and not stored with the open tabs.
    QList<BrowserTab> m_closedTabs;
    // The key under which tabs are saved; none means that saving is off. It is written directly
    // and not through assign(), so setting it emits no changed() of its own.
    std::optional<QString> m_orgId;
    // The pending delayed save, replaced by each scheduleSave() and cancelled by saveTabs().
    Supabase::TimerHandle m_saving;
    int m_inspectorToggles = 0;
    std::optional<TaskRef> m_inspected;
    std::optional<QString> m_channelId;
    std::optional<NewTaskRequest> m_newTask;
    bool m_searching = false;
    std::optional<OrganizationSheet> m_organizationSheet;
    int m_refreshes = 0;
    std::optional<CalendarDay> m_calendarDay;
    std::optional<CalendarDay> m_calendarJump;
    bool m_assistantShown = false;
    int m_newAgentChat = 0;
    int m_newEvent = 0;
    std::optional<CalendarEvent> m_calendarEvent;
    std::optional<QString> m_pageSpaceId;
};

// The stored form of one tab: the last 30 places and the shown position.
QJsonObject keptTab(const BrowserTab& tab);
