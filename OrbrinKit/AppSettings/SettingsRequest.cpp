/*
 * Keeps the settings panes in a list with an index to the current one, and signals each real move.
 */
#include "OrbrinKit/AppSettings/SettingsRequest.h"

SettingsHistory::SettingsHistory(QObject* parent) : QObject(parent) { }

void SettingsHistory::open(SettingsTab tab)
{
    if (current() == tab)
        return;
    // Drops the forward panes: with [general, profile, agents] at index 0, opening security leaves
    // [general, security] at index 1.
    m_entries.resize(m_index + 1);
    m_entries.append(tab);
    m_index = m_entries.size() - 1;
    emit changed();
}

void SettingsHistory::back()
{
    if (!canGoBack())
        return;
    --m_index;
    emit changed();
}

void SettingsHistory::forward()
{
    if (!canGoForward())
        return;
    ++m_index;
    emit changed();
}

SettingsRequest& SettingsRequest::shared()
{
    // Never deleted, so the reference stays valid until the process ends.
    static SettingsRequest* instance = new SettingsRequest;
    return *instance;
}
