/*
 * Declares the state behind a checklist view: the last page, the loaded and saving flags, and an
 * error that the view can clear. A view calls load() first; refreshIfNeeded() does nothing until a
 * load has finished, and setDismissed() needs a page with a checklist.
 */
#pragma once

// The getting-started checklist of the workplace's organisation: loads it,
// reloads when the shared change counter moved, and dismisses or restores it
// optimistically. Main thread only.

#include "OrbrinCore/API/OrbrinError.h"
#include "OrbrinCore/Repositories/OnboardingRepository.h"
#include "OrbrinKit/Workplace/Workplace.h"

#include <QCoroTask>
#include <QObject>

#include <memory>
#include <optional>

class GettingStartedModel final : public QObject {
    Q_OBJECT
public:
    explicit GettingStartedModel(Workplace workplace, QObject* parent = nullptr);
    ~GettingStartedModel() override;

    const Workplace& workplace() const { return m_workplace; }
    const std::optional<OnboardingRepository::ChecklistPage>& page() const { return m_page; }
    bool loaded() const { return m_loaded; }
    bool saving() const { return m_saving; }
    const std::optional<OrbrinError>& error() const { return m_error; }
    void setError(std::optional<OrbrinError> error) { set(m_error, std::move(error)); }
    qint64 seenChanges() const { return m_seenChanges; }
    // Empty both before the first page and when the page carries no checklist; loaded() helps to
    // tell the two apart.
    std::optional<GettingStartedChecklist> checklist() const;

    QCoro::Task<> load();
    QCoro::Task<> refreshIfNeeded();
    QCoro::Task<> setDismissed(bool dismissed);

signals:
    void changed();

private:
    // Writes before it emits, so a slot reads the new value, and stays silent when the value is
    // equal.
    template <class T>
    void set(T& member, T value)
    {
        if (member == value)
            return;
        member = std::move(value);
        emit changed();
    }
    void setChecklistDismissed(bool dismissed);

    Workplace m_workplace;
    std::optional<OnboardingRepository::ChecklistPage> m_page;
    bool m_loaded = false;
    bool m_saving = false;
    std::optional<OrbrinError> m_error;
    // The WorkChanges version noted when the latest load began, not when it ended.
    qint64 m_seenChanges = 0;
    // Coroutines copy this pointer before they suspend; the destructor sets the shared value to
    // false.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
