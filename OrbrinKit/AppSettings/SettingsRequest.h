#pragma once

#include "OrbrinCore/JSON/EnumText.h"

#include <QList>
#include <QObject>

// The panes of the app settings window.
enum class SettingsTab { general, shortcuts, profile, appearance, notifications, agents, security };

constexpr auto enumTexts(SettingsTab)
{
    using T = SettingsTab;
    return std::to_array<EnumEntry<T>>({{T::general, "general"},
                                              {T::shortcuts, "shortcuts"},
                                              {T::profile, "profile"},
                                              {T::appearance, "appearance"},
                                              {T::notifications, "notifications"},
                                              {T::agents, "agents"},
                                              {T::security, "security"}});
}

// The panes the settings window has shown, with back and forward. Main thread.
class SettingsHistory final : public QObject {
    Q_OBJECT

public:
    explicit SettingsHistory(QObject* parent = nullptr);

    SettingsTab current() const { return m_entries[m_index]; }
    bool canGoBack() const { return m_index > 0; }
    bool canGoForward() const { return m_index + 1 < m_entries.size(); }

    // Shows `tab`: pushed after the current pane, the forward panes dropped;
    // the pane already shown is not pushed again.
    void open(SettingsTab tab);
    void back();
    void forward();

signals:
    void changed();

private:
    QList<SettingsTab> m_entries {SettingsTab::general};
    qsizetype m_index = 0;
};

// The one request object of the app settings window.
class SettingsRequest final : public QObject {
    Q_OBJECT

public:
    static SettingsRequest& shared();
    SettingsHistory& history() { return m_history; }

private:
    SettingsRequest() = default;
    SettingsHistory m_history;
};
