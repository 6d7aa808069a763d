#pragma once

#include "OrbrinKit/Shell/ShellSession.h"
#include "SupabaseClient/Clock.h"

#include <QObject>
#include <QStringList>

class AppState;
class QSettings;
class QSystemTrayIcon;

// The application's side of the desktop: requests from other launches and
// the tray menu, the session's marks in the preferences, and quitting with
// drafts saved.
class PlatformApplication final : public QObject {
    Q_OBJECT

public:
    static constexpr const char* keepRunningKey = "orbrin.keepRunning";

    PlatformApplication(AppState& app, QSettings* defaults, Supabase::Clock* clock, QObject* parent = nullptr);
    ~PlatformApplication() override;

    // A launch's command line (without the program name): addresses go
    // through the URL handling, options become actions; none brings the
    // window forward.
    void handleArguments(const QStringList& arguments);
    // Saves the tabs, waits at most 3 seconds for the draft savers, then
    // calls `terminate`. A second request while one runs does nothing.
    void quit(std::function<void()> terminate);
    bool quitting() const { return m_quitting; }
    // Whether closing the last window leaves the application running.
    bool keepsRunning() const;
    // The tray icon with its menu, when the desktop has a tray.
    void installTray();

private:
    void followSession();

    AppState& m_app;
    QSettings* m_defaults;
    Supabase::Clock* m_clock;
    std::optional<ShellSession::Phase> m_phase;
    bool m_quitting = false;
    QSystemTrayIcon* m_tray = nullptr;
};
