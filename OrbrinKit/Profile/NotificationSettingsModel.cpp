/*
 * Keeps the preferences being edited beside the copy last known to be stored. load() fills both
 * and opens the model for edits; after that setSettings() counts an edit and starts the delayed
 * save, and save() sends only when the two copies differ. m_loaded gates the counting and the
 * saving, and is lowered while stored values are put in place.
 */
#include "OrbrinKit/Profile/NotificationSettingsModel.h"

#include "OrbrinCore/API/Backend.h"
#include "OrbrinCore/Repositories/AccountRepository.h"
#include "SupabaseClient/Client.h"

NotificationSettingsModel::NotificationSettingsModel(Workplace workplace, QObject* parent)
    : QObject(parent), m_workplace(std::move(workplace))
{
}

NotificationSettingsModel::~NotificationSettingsModel()
{
    *m_alive = false;
}

void NotificationSettingsModel::setError(std::optional<OrbrinError> error)
{
    if (m_error == error)
        return;
    m_error = std::move(error);
    emit changed();
}

void NotificationSettingsModel::replaceSettings(NotificationSettings settings)
{
    if (m_settings == settings)
        return;
    m_settings = std::move(settings);
    emit changed();
}

void NotificationSettingsModel::setSettings(NotificationSettings settings)
{
    const NotificationSettings before = m_settings;
    replaceSettings(std::move(settings));
    // Until a load has succeeded, new values are shown but neither counted nor saved.
    if (!m_loaded || m_settings == before)
        return;
    ++m_edits;
    emit changed();
    scheduleSave();
}

QList<NotifyModule> NotificationSettingsModel::visibleModules() const
{
    QList<NotifyModule> shown;
    for (const auto& entry : enumTexts(NotifyModule {})) {
        // A kind of module that requires no organisation module is shown everywhere; the others
        // need theirs in the organisation's list.
        const auto required = NotifyModules::requiredOrgModule(entry.value);
        if (!required || m_workplace.org.modules.contains(*required))
            shown.push_back(entry.value);
    }
    return shown;
}

bool NotificationSettingsModel::hasUnsavedChanges() const
{
    return m_loaded && (!m_lastSaved || *m_lastSaved != m_settings);
}

bool NotificationSettingsModel::isOn(NotificationCategory category, NotificationChannel channel) const
{
    return m_settings.matrix.value(category, channel);
}

void NotificationSettingsModel::set(NotificationCategory category, NotificationChannel channel, bool on)
{
    NotificationSettings changedSettings = m_settings;
    changedSettings.matrix.set(category, channel, on);
    setSettings(std::move(changedSettings));
}

QCoro::Task<> NotificationSettingsModel::load()
{
    const auto alive = m_alive;
    std::optional<NotificationSettings> stored;
    std::exception_ptr failure;
    try {
        const AccountRepository repository(*m_workplace.backend);
        stored = co_await repository.notificationSettings(m_workplace.account.userId);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!*alive)
        co_return;
    // A failed load leaves the settings and m_loaded as they were, so after an earlier good load
    // editing goes on.
    if (!stored) {
        setError(OrbrinError::from(failure));
        co_return;
    }
    // Lowered so that a listener that writes settings back while handling changed() causes no edit
    // and no save.
    m_loaded = false;
    replaceSettings(*stored);
    m_lastSaved = stored;
    m_loaded = true;
    emit changed();
}

void NotificationSettingsModel::scheduleSave()
{
    const auto alive = m_alive;
    // The timer may fire after the model is gone, so the callback checks the flag itself. The task
    // from save() can be dropped, as a QCoro task starts at once and runs on without an awaiter.
    m_pending = m_workplace.backend->supabase().clock()->singleShot(saveDelay, [this, alive] {
        if (*alive)
            save();
    });
}

QCoro::Task<> NotificationSettingsModel::flush()
{
    m_pending.cancel();
    co_await save();
}

QCoro::Task<> NotificationSettingsModel::save()
{
    const auto alive = m_alive;
    // Fixes what is sent. An edit made during the request differs from this snapshot, so
    // hasUnsavedChanges() stays true after a success.
    const NotificationSettings snapshot = m_settings;
    if (!m_loaded || (m_lastSaved && *m_lastSaved == snapshot))
        co_return;
    m_saving = true;
    emit changed();
    std::exception_ptr failure;
    try {
        const AccountRepository repository(*m_workplace.backend);
        co_await repository.saveNotificationSettings(m_workplace.account.userId, snapshot);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!*alive)
        co_return;
    if (failure) {
        setError(OrbrinError::from(failure));
        if (m_lastSaved) {
            m_loaded = false;
            // Goes round setSettings(), so the rollback neither counts as an edit nor schedules
            // another save.
            replaceSettings(*m_lastSaved);
            m_loaded = true;
        }
    } else {
        m_lastSaved = snapshot;
    }
    m_saving = false;
    emit changed();
}
