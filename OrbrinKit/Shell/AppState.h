#pragma once

#include "OrbrinCore/Config/OrbrinConfig.h"
#include "OrbrinKit/Shell/Navigator.h"
#include "OrbrinKit/Shell/PlatformAction.h"
#include "OrbrinKit/Shell/ShellSession.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class QSettings;

// The one object of the running application: it owns the session and the
// navigator and performs every request from outside the windows. A request
// that cannot run before sign-in waits in one slot.
class AppState final : public QObject {
    Q_OBJECT

public:
    // `session` is absent exactly when the configuration could not be read.
    AppState(std::unique_ptr<ShellSession> session, std::optional<OrbrinConfig> config,
             std::optional<OrbrinConfig::Problem> problem, QSettings* defaults, Supabase::Clock* clock,
             QObject* parent = nullptr);
    ~AppState() override;

    // The live state, once built.
    static AppState* current();
    // A request that arrived before the state existed; taken over on construction.
    static std::optional<PlatformAction>& earlyAction();

    ShellSession* session() const { return m_session.get(); }
    const std::optional<OrbrinConfig::Problem>& problem() const { return m_problem; }
    const std::optional<OrbrinConfig>& config() const { return m_config; }
    Navigator& navigator() { return *m_navigator; }
    const std::optional<PlatformAction>& pending() const { return m_pending; }

    // Brings the application forward and opens the main window; set by the
    // platform layer once a window can be shown.
    void setOpenWindowAction(std::function<void()> action) { m_openWindow = std::move(action); }

    // Activates the application and opens the main window.
    void bringForward()
    {
        if (m_openWindow)
            m_openWindow();
    }
    void perform(const PlatformAction& action);
    void performPending();
    void handleURL(const QUrl& url);
    void openURL(const QUrl& url);
    bool isSignedIn() const;
    bool hasWorkplace() const;
    std::optional<QUrl> webURL() const;
    void showAssistant(bool shown);

private:
    void run(const PlatformAction& action);
    CalendarDay today() const;

    std::unique_ptr<ShellSession> m_session;
    std::optional<OrbrinConfig> m_config;
    std::optional<OrbrinConfig::Problem> m_problem;
    Supabase::Clock* m_clock;
    std::unique_ptr<Navigator> m_navigator;
    std::function<void()> m_openWindow;
    std::optional<PlatformAction> m_pending;
};
