#pragma once

// The person's notification preferences: kinds per channel, quiet hours and
// module levels. Loads them once, saves by itself 600 ms after the last
// accepted change (flush() saves at once), and shows the last stored state
// again when a save fails. Main thread only.

#include "OrbrinCore/API/OrbrinError.h"
#include "OrbrinCore/Notifications/NotificationSettings.h"
#include "OrbrinKit/Workplace/Workplace.h"
#include "SupabaseClient/Clock.h"

#include <QCoroTask>
#include <QList>
#include <QObject>

#include <chrono>
#include <memory>
#include <optional>

class NotificationSettingsModel final : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds saveDelay {600};

    explicit NotificationSettingsModel(Workplace workplace, QObject* parent = nullptr);
    ~NotificationSettingsModel() override;

    const Workplace& workplace() const { return m_workplace; }
    const NotificationSettings& settings() const { return m_settings; }
    // Views write the whole preferences or a changed copy; an accepted change is saved later.
    void setSettings(NotificationSettings settings);
    int edits() const { return m_edits; }
    bool loaded() const { return m_loaded; }
    bool saving() const { return m_saving; }
    const std::optional<OrbrinError>& error() const { return m_error; }
    void setError(std::optional<OrbrinError> error);
    const std::optional<NotificationSettings>& lastSaved() const { return m_lastSaved; }
    bool isSavePending() const { return m_pending.isActive(); }

    QList<NotifyModule> visibleModules() const;
    bool hasUnsavedChanges() const;
    bool isOn(NotificationCategory category, NotificationChannel channel) const;
    void set(NotificationCategory category, NotificationChannel channel, bool on);

    QCoro::Task<> load();
    QCoro::Task<> flush();

signals:
    void changed();

private:
    QCoro::Task<> save();
    void scheduleSave();
    // Replaces the preferences without counting an edit.
    void replaceSettings(NotificationSettings settings);

    Workplace m_workplace;
    NotificationSettings m_settings;
    int m_edits = 0;
    bool m_loaded = false;
    bool m_saving = false;
    std::optional<OrbrinError> m_error;
    std::optional<NotificationSettings> m_lastSaved;
    Supabase::TimerHandle m_pending;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
