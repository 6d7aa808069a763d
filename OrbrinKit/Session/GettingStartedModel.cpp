/*
 * Keeps one page of checklist data and decides when it is out of date by comparing the version
 * noted at the last load with the shared WorkChanges counter. A dismissal is shown at once, sent
 * to the server, and taken back if the request fails.
 */
#include "OrbrinKit/Session/GettingStartedModel.h"

#include "OrbrinCore/API/Backend.h"
#include "OrbrinKit/Workplace/WorkChanges.h"

GettingStartedModel::GettingStartedModel(Workplace workplace, QObject* parent)
    : QObject(parent), m_workplace(std::move(workplace))
{
}

GettingStartedModel::~GettingStartedModel()
{
    *m_alive = false;
}

std::optional<GettingStartedChecklist> GettingStartedModel::checklist() const
{
    if (!m_page)
        return std::nullopt;
    return m_page->checklist;
}

QCoro::Task<> GettingStartedModel::load()
{
    // The version is noted before the request. If it is 4 here and a change makes it 5 while the
    // answer is on its way, refreshIfNeeded() sees 4 against 5 and loads again.
    const auto alive = m_alive;
    set(m_seenChanges, WorkChanges::shared().version());
    std::optional<OnboardingRepository::ChecklistPage> answer;
    std::exception_ptr failure;
    try {
        const OnboardingRepository repository(*m_workplace.backend);
        answer = co_await repository.checklist(m_workplace.org.slug);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!*alive)
        co_return;
    // A failure keeps the page of an earlier load and only sets the error; the model counts as
    // loaded either way.
    if (answer)
        set(m_page, answer);
    else
        setError(OrbrinError::from(failure));
    set(m_loaded, true);
}

QCoro::Task<> GettingStartedModel::refreshIfNeeded()
{
    if (m_loaded && m_seenChanges != WorkChanges::shared().version())
        co_await load();
}

void GettingStartedModel::setChecklistDismissed(bool dismissed)
{
    if (!m_page || !m_page->checklist || m_page->checklist->dismissed == dismissed)
        return;
    // Edits the page in place, past set(), so it has to emit changed() itself.
    m_page->checklist->dismissed = dismissed;
    emit changed();
}

QCoro::Task<> GettingStartedModel::setDismissed(bool dismissed)
{
    const auto alive = m_alive;
    if (!m_page || !m_page->checklist || m_saving)
        co_return;
    set(m_saving, true);
    // Both values are copied before the await, because a load() finishing meanwhile can replace
    // the page or leave it without a checklist.
    const bool previous = m_page->checklist->dismissed;
    const QString orgId = m_page->checklist->orgId;
    setChecklistDismissed(dismissed);
    std::exception_ptr failure;
    try {
        const OnboardingRepository repository(*m_workplace.backend);
        co_await repository.dismissChecklist(orgId, dismissed);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!*alive)
        co_return;
    if (failure) {
        // Goes through the same guarded setter, which does nothing if the checklist has gone by
        // now.
        setChecklistDismissed(previous);
        setError(OrbrinError::from(failure));
    }
    set(m_saving, false);
}
