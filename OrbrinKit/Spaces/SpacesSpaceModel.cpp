/*
 * Loads one space's page and chat channels side by side and keeps the last good copy for the
 * accessors, which give none until a page has arrived. Both results are published with one
 * changed(); a failed page load leaves the earlier ones in place. The shared change counter noted
 * by load() is what refreshIfNeeded() compares to decide on another load.
 */
#include "OrbrinKit/Spaces/SpacesSpaceModel.h"

#include "OrbrinCore/Repositories/SpacesLibraryRepository.h"
#include "OrbrinKit/Workplace/WorkChanges.h"

namespace {

// The space's channels; a failure gives none.
QCoro::Task<QList<SpacesChannel>> channelsOrNone(SpacesLibraryRepository repository, QString spaceId)
{
    QList<SpacesChannel> channels;
    // Swallowing the failure lets the page load succeed without its channels.
    try {
        channels = co_await repository.channels(spaceId);
    } catch (...) {
        channels.clear();
    }
    co_return channels;
}

QCoro::Task<> visit(SpacesLibraryRepository repository, QString spaceId)
{
    // A visit that could not be reported must not turn a finished load into an error.
    try {
        co_await repository.touchVisit(spaceId, std::nullopt);
    } catch (...) {
    }
}

} // namespace

SpacesSpaceModel::SpacesSpaceModel(Workplace workplace, Space space, QObject* parent)
    : QObject(parent), m_workplace(std::move(workplace)), m_space(std::move(space))
{
}

void SpacesSpaceModel::setError(std::optional<OrbrinError> error)
{
    if (m_error == error)
        return;
    m_error = std::move(error);
    emit changed();
}

std::optional<SpacesCard> SpacesSpaceModel::card() const
{
    return m_page ? std::optional<SpacesCard>(m_page->shell.space) : std::nullopt;
}

std::optional<SpacesShell> SpacesSpaceModel::shell() const
{
    return m_page ? std::optional<SpacesShell>(m_page->shell) : std::nullopt;
}

std::optional<SpacesOverview> SpacesSpaceModel::overview() const
{
    return m_page ? std::optional<SpacesOverview>(m_page->overview) : std::nullopt;
}

QString SpacesSpaceModel::orgSlug() const
{
    if (const auto org = m_workplace.account.org(m_space.orgId))
        return org->slug;
    return m_workplace.org.slug;
}

QCoro::Task<> SpacesSpaceModel::load()
{
    // The model holds the only lasting owner of m_alive, so this expires when the model is
    // destroyed.
    const std::weak_ptr<bool> alive = m_alive;
    // Read before the requests start, so a write during the load is not missed: with 5 noted here
    // and a bump to 6 meanwhile, refreshIfNeeded() sees a difference and loads again.
    const qint64 version = WorkChanges::shared().version();
    if (version != m_seenChanges)
        m_seenChanges = version;
    const SpacesLibraryRepository repository(m_workplace.backend);
    const QString slug = orgSlug();
    const QString spaceSlug = m_space.slug;
    const QString spaceId = m_space.id;
    // Both requests are under way before the page is awaited.
    QCoro::Task<QList<SpacesChannel>> channels = channelsOrNone(repository, spaceId);
    std::optional<SpacesSpacePage> page;
    std::optional<OrbrinError> failure;
    try {
        page = co_await repository.space(slug, spaceSlug);
    } catch (...) {
        failure = OrbrinError::from(std::current_exception());
    }
    if (failure) {
        if (!alive.expired()) {
            // Assigned directly instead of through setError(), so the error and the loaded flag go
            // out with one signal. Counting a failure as loaded lets refreshIfNeeded() try again
            // after the next bump.
            m_error = failure;
            m_loaded = true;
            emit changed();
        }
        // The channels of a failed load are dropped.
        co_await channels;
        co_return;
    }
    QList<SpacesChannel> fetched = co_await channels;
    if (alive.expired())
        co_return;
    m_page = std::move(page);
    m_channels = std::move(fetched);
    m_loaded = true;
    // Marked before the visit is sent, so an overlapping load does not report it twice. After the
    // signal only locals are used, as a listener may have destroyed the model.
    const bool first = !m_visited;
    m_visited = true;
    emit changed();
    if (first)
        co_await visit(repository, spaceId);
}

QCoro::Task<> SpacesSpaceModel::refreshIfNeeded()
{
    if (m_loaded && WorkChanges::shared().version() != m_seenChanges)
        co_await load();
}
