/*
 * Routes requests from outside the windows to the navigator once somebody is signed in and an
 * organisation is set. An address enters through handleURL, which offers it to the session as a
 * sign-in callback first and then passes it to perform. That either runs the action or keeps it in
 * the one pending slot, from which performPending takes it later. Web addresses are resolved only
 * when they run, because that needs the account and its organisations.
 */
#include "OrbrinKit/Shell/AppState.h"

#include "OrbrinCore/Navigation/PlatformWebPlace.h"
#include "OrbrinKit/Shell/PlatformHandoff.h"
#include "OrbrinKit/Shell/SharedLinks.h"

namespace {

// A QPointer turns null when the state is destroyed, so current() never returns a dangling
// pointer.
QPointer<AppState>& currentSlot()
{
    static QPointer<AppState> slot;
    return slot;
}

} // namespace

AppState::AppState(std::unique_ptr<ShellSession> session, std::optional<OrbrinConfig> config,
                   std::optional<OrbrinConfig::Problem> problem, QSettings* defaults, Supabase::Clock* clock,
                   QObject* parent)
    : QObject(parent)
    , m_session(std::move(session))
    , m_config(std::move(config))
    , m_problem(std::move(problem))
    , m_clock(clock)
    , m_navigator(std::make_unique<Navigator>(defaults, clock))
{
    // Taken over before the session starts and only stored; it runs when performPending is called.
    m_pending = std::exchange(earlyAction(), std::nullopt);
    if (m_session)
        m_session->start();
    currentSlot() = this;
}

AppState::~AppState() = default;

AppState* AppState::current()
{
    return currentSlot().data();
}

std::optional<PlatformAction>& AppState::earlyAction()
{
    static std::optional<PlatformAction> slot;
    return slot;
}

bool AppState::isSignedIn() const
{
    return m_session && m_session->phase() == ShellSession::Phase::signedIn;
}

bool AppState::hasWorkplace() const
{
    return m_session && m_session->account() && m_session->organization();
}

CalendarDay AppState::today() const
{
    const auto account = m_session ? m_session->account() : std::nullopt;
    // Without an account the day is that of Prague: 22:30 UTC on 30 June is already 1 July there.
    const QTimeZone zone = account ? account->timeZone() : QTimeZone("Europe/Prague");
    return CalendarDay::fromInstant(Instant::fromDateTime(m_clock->now()), zone);
}

void AppState::perform(const PlatformAction& action)
{
    if (m_openWindow)
        m_openWindow();
    // An invitation must work before sign-in, so its token is handed over at once and never takes
    // the pending slot.
    if (const auto* link = std::get_if<PlatformAction::Link>(&action.value)) {
        if (const auto* invite = std::get_if<DeepLink::Invite>(&link->link.value)) {
            InvitationLinks::shared().setToken(invite->token);
            return;
        }
    }
    if (isSignedIn() && hasWorkplace()) {
        run(action);
        return;
    }
    // One slot only: a later request replaces the one waiting.
    m_pending = action;
}

// Needs a session, which perform has checked; the Link branch dereferences it.
void AppState::run(const PlatformAction& action)
{
    std::visit(
        [&](const auto& a) {
            using T = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<T, PlatformAction::Link>) {
                m_navigator->open(a.link, m_session->account(), *m_session);
            } else if constexpr (std::is_same_v<T, PlatformAction::URL>) {
                openURL(a.url);
            } else if constexpr (std::is_same_v<T, PlatformAction::NewTask>) {
                m_navigator->requestNewTask(today(), a.title, a.details);
            } else {
                // What remains is the Page enum; a new kind of action needs its own branch above.
                switch (a) {
                case PlatformAction::Page::inbox: m_navigator->go(Destination::Kind::inbox); break;
                case PlatformAction::Page::tasks: m_navigator->go(Destination::Kind::tasks); break;
                case PlatformAction::Page::time: m_navigator->go(Destination::Kind::time); break;
                case PlatformAction::Page::search: m_navigator->setSearching(true); break;
                }
            }
        },
        action.value);
}

void AppState::performPending()
{
    if (!m_pending || !isSignedIn())
        return;
    // Emptied before perform, which puts the action back if there is still no organisation;
    // clearing it afterwards would lose it.
    const PlatformAction action = *std::exchange(m_pending, std::nullopt);
    perform(action);
}

void AppState::handleURL(const QUrl& url)
{
    if (!m_session)
        return;
    if (m_session->handleCallbackURL(url))
        return;
    const auto link = DeepLink::fromURL(url);
    // Only an invitation travels as a link, the form perform looks for; other addresses stay raw
    // and openURL parses them.
    if (link && std::holds_alternative<DeepLink::Invite>(link->value))
        perform(PlatformAction::link(*link));
    else
        perform(PlatformAction::url(url));
}

void AppState::openURL(const QUrl& url)
{
    if (!m_session || !m_config)
        return;
    const auto account = m_session->account();
    if (!account)
        return;
    if (const auto link = DeepLink::fromURL(url)) {
        m_navigator->open(*link, account, *m_session);
        return;
    }
    QUrl candidate = url;
    if (url.scheme() == m_config->urlScheme && !url.host().isEmpty()) {
        // In an address with the app's own scheme the host is the first path segment: host acme
        // and path /tasks with an appURL path of /base become /base/acme/tasks.
        const QString component = url.host(QUrl::FullyEncoded) + url.path(QUrl::FullyEncoded);
        QUrl web = m_config->appURL;
        QString path = web.path(QUrl::FullyEncoded);
        if (!path.endsWith(QLatin1Char('/')))
            path += QLatin1Char('/');
        // The parts are already percent-encoded; the default decoded mode would encode their
        // percent signs again.
        web.setPath(path + component, QUrl::TolerantMode);
        candidate = web;
    }
    const auto parsed = PlatformWebPlace::parse(candidate, m_config->appURL.host(QUrl::FullyEncoded));
    if (!parsed)
        return;
    const auto organization = account->orgBySlug(parsed->organization);
    // An organisation the account does not have ends here, before anything is switched.
    if (!organization)
        return;
    // Switches before navigating, so the destination opens in the organisation the address names.
    if (m_session->currentOrgId() != organization->id) {
        m_session->chooseOrganization(*organization);
        m_navigator->switchOrganization();
    }
    if (const auto destination = Destination::fromWebPlace(parsed->place, *organization, *account))
        m_navigator->go(*destination);
}

std::optional<QUrl> AppState::webURL() const
{
    if (!isSignedIn() || !hasWorkplace() || !m_config)
        return std::nullopt;
    // The address reported by an open page wins over the one derived from the navigator's
    // destination.
    if (const auto& page = PlatformHandoff::shared().pageURL())
        return page;
    const auto account = m_session->account();
    const auto place = m_navigator->currentDestination().webPlace(*account);
    if (!place)
        return std::nullopt;
    return place->url(m_config->appURL, m_session->organization()->slug);
}

void AppState::showAssistant(bool shown)
{
    // Hiding the assistant must not bring the window forward.
    if (shown && m_openWindow)
        m_openWindow();
    m_navigator->setAssistantShown(shown);
}
