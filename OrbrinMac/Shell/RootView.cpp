#include "OrbrinMac/Shell/RootView.h"

#include "OrbrinCore/Localisation/L10n/App.h"
#include "OrbrinCore/Localisation/L10n/Auth.h"
#include "OrbrinCore/Localisation/L10n/Common.h"
#include "OrbrinMac/Design/ErrorAlert.h"
#include "OrbrinMac/Design/LoadingStates.h"
#include "OrbrinMac/Design/OrbrinButton.h"
#include "OrbrinMac/Shell/MainWindow.h"
#include "OrbrinMac/Shell/PlaceholderPage.h"
#include "OrbrinMac/Shell/ShellSkeleton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSettings>
#include <QVBoxLayout>

namespace {

// Stands in for a factory that was not given. The name becomes the object name, so these screens
// can be told apart although they show the same text.
QWidget* placeholderScreen(const char* name, QWidget* parent)
{
    auto* screen = new QLabel(PlaceholderPage::notAvailableText(), parent);
    screen->setObjectName(QLatin1String(name));
    screen->setAlignment(Qt::AlignCenter);
    return screen;
}

} // namespace

QString SessionProblemView::iconName(const OrbrinError& error)
{
    return error.kind() == OrbrinError::Kind::offline ? QStringLiteral("circleAlert") : QStringLiteral("triangleAlert");
}

QString SessionProblemView::title(const OrbrinError& error)
{
    return error.kind() == OrbrinError::Kind::offline ? L10n::App::Mac::jsteOffline()
                                                      : L10n::App::Mac::ucetSeNepodariloNacist();
}

SessionProblemView::SessionProblemView(ShellSession& session, const OrbrinError& error, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("shell.sessionProblem"));
    auto* layout = new QVBoxLayout(this);
    auto* state = new EmptyState(OrbrinIcon::nameFromRaw(iconName(error)).value_or(OrbrinIcon::Name::triangleAlert),
                                 title(error), errorMessage(error), this);
    auto* retry = new OrbrinButton(L10n::Common::retry(), OrbrinButton::Kind::primary, state);
    retry->setObjectName(QStringLiteral("shell.sessionProblem.retry"));
    auto* signOut = new OrbrinButton(L10n::Auth::signOut(), OrbrinButton::Kind::quiet, state);
    signOut->setObjectName(QStringLiteral("shell.sessionProblem.signOut"));
    // Both lambdas hold the session by reference, so it must outlive this view. With the view as
    // context, the connections end when the view is deleted.
    connect(retry, &OrbrinButton::clicked, this, [&session] { session.refreshAccount(); });
    connect(signOut, &OrbrinButton::clicked, this, [&session] { session.signOut(); });
    state->actions()->addWidget(retry);
    state->actions()->addWidget(signOut);
    layout->addWidget(state);
}

RootView::RootView(const ShellContext& context, QSettings* defaults, RootScreens screens, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_defaults(defaults)
    , m_screens(std::move(screens))
    , m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("shell.root"));
    setMinimumSize(720, 480);
    m_layout->setContentsMargins(0, 0, 0, 0);
    if (m_context.session)
        connect(m_context.session, &ShellSession::changed, this, &RootView::follow);
    // Builds the first screen at once, since the signal only reports later changes.
    follow();
}

void RootView::follow()
{
    ShellSession& session = *m_context.session;
    // m_phase begins as starting, so a first call in that phase already matches it. The test for
    // an existing screen is what lets that call through; without it the window would stay empty.
    const ShellSession::Phase phase = session.phase();
    // A failed session shows a new problem each time; other phases keep their screen.
    if (m_screen && phase == m_phase && phase != ShellSession::Phase::failed)
        return;
    m_phase = phase;
    // deleteLater() keeps the old screen alive until control is back in the event loop, because
    // the change may come from one of its own buttons whose handler is still running.
    if (m_screen)
        m_screen->deleteLater();
    m_screen = makeScreen(phase);
    m_layout->addWidget(m_screen);
    // A child created after its parent became visible starts hidden, so it is shown explicitly.
    m_screen->show();
}

QWidget* RootView::makeScreen(ShellSession::Phase phase)
{
    using P = ShellSession::Phase;
    ShellSession& session = *m_context.session;
    switch (phase) {
    case P::starting:
    // The two phases share this branch, yet moving from one to the other builds a new screen,
    // because follow() compares phases and not screens.
    case P::loadingAccount: {
        // Without settings, or without the stored key, this is false and the plain loading screen
        // is used.
        const bool signedInBefore = m_defaults && m_defaults->value(QLatin1String(signedInKey), false).toBool();
        if (signedInBefore) {
            const bool sidebarHidden = m_defaults->value(QLatin1String(MainWindow::sidebarHiddenKey), false).toBool();
            return new ShellSkeleton(sidebarHidden, m_defaults, this);
        }
        auto* launch = new Loading(this);
        launch->setObjectName(QStringLiteral("shell.launch"));
        return launch;
    }
    case P::signedOut:
        if (m_screens.signIn)
            return m_screens.signIn(m_context, this);
        return placeholderScreen("signIn", this);
    case P::secondFactor:
        if (m_screens.secondFactor)
            return m_screens.secondFactor(m_context, this);
        return placeholderScreen("secondFactor", this);
    case P::signedIn: return new MainWindow(m_context, m_defaults, this);
    case P::noOrganization:
        if (m_screens.onboarding)
            return m_screens.onboarding(m_context, this);
        return placeholderScreen("onboarding", this);
    case P::failed:
        // A failed phase that carries no error still gets a screen, built from an empty server
        // error.
        return new SessionProblemView(session, session.failure().value_or(OrbrinError::server({})), this);
    }
    return placeholderScreen("signIn", this);
}
