#pragma once

#include "OrbrinKit/Shell/ShellSession.h"
#include "OrbrinMac/Shell/ShellContext.h"

#include <QWidget>

#include <functional>

class QSettings;
class QVBoxLayout;

// The screens that other areas provide: sign-in, second factor, onboarding.
// Without one, the root view shows a plain placeholder.
struct RootScreens {
    using Factory = std::function<QWidget*(const ShellContext&, QWidget* parent)>;
    Factory signIn;
    Factory secondFactor;
    Factory onboarding;
};

// The problem screen of a failed session: retry and sign out.
class SessionProblemView final : public QWidget {
    Q_OBJECT

public:
    SessionProblemView(ShellSession& session, const OrbrinError& error, QWidget* parent = nullptr);
    // The icon and title of the problem screen for a failure.
    static QString iconName(const OrbrinError& error);
    static QString title(const OrbrinError& error);
};

// The window's content: one screen per session phase.
class RootView final : public QWidget {
    Q_OBJECT

public:
    static constexpr const char* signedInKey = "orbrin.mac.signedIn";

    RootView(const ShellContext& context, QSettings* defaults, RootScreens screens = {}, QWidget* parent = nullptr);

    QWidget* screen() const { return m_screen; }
    // The phase whose screen is shown.
    ShellSession::Phase shownPhase() const { return m_phase; }

private:
    void follow();
    QWidget* makeScreen(ShellSession::Phase phase);

    ShellContext m_context;
    QSettings* m_defaults;
    RootScreens m_screens;
    QVBoxLayout* m_layout;
    QWidget* m_screen = nullptr;
    ShellSession::Phase m_phase = ShellSession::Phase::starting;
};
