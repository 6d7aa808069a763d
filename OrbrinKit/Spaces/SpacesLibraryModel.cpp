/*
 * Keeps one organisation's spaces library, fetched from the server and shared between instances
 * through a process-wide cache. The accessors return copies and give empty results without a
 * library, so changes to a card go through setFavorite(). The shared change counter ties models
 * together: a write bumps it, and refreshIfNeeded() fetches again when it differs from the number
 * this model last saw. Coroutines test m_alive after waiting, before they touch members.
 */
#include "OrbrinKit/Spaces/SpacesLibraryModel.h"

#include "OrbrinCore/API/Backend.h"
#include "OrbrinCore/Repositories/SpacesLibraryRepository.h"
#include "OrbrinCore/Repositories/SpacesRepository.h"
#include "OrbrinKit/Workplace/WorkChanges.h"

#include <QHash>

#include <algorithm>

namespace {

// The last library per user id "/" organisation id, for the life of the process.
QHash<QString, SpacesLibrary>& libraryCache()
{
    static QHash<QString, SpacesLibrary> cache;
    return cache;
}

} // namespace

SpacesLibraryModel::SpacesLibraryModel(Workplace workplace, QObject* parent)
    : QObject(parent), m_workplace(std::move(workplace))
{
    // Fills the library but leaves m_loaded false, so cached cards can show while callers still
    // know that a fetch is due.
    const auto cached = libraryCache().constFind(cacheKey());
    if (cached != libraryCache().constEnd())
        m_library = *cached;
}

QString SpacesLibraryModel::cacheKey() const
{
    return m_workplace.account.userId + QLatin1Char('/') + m_workplace.org.id;
}

void SpacesLibraryModel::setError(std::optional<OrbrinError> error)
{
    // An equal error emits nothing; passing no value clears the error.
    if (m_error == error)
        return;
    m_error = std::move(error);
    emit changed();
}

QList<SpacesCard> SpacesLibraryModel::activeSpaces() const
{
    QList<SpacesCard> out;
    if (m_library)
        for (const auto& card : m_library->spaces)
            if (!card.archivedAt)
                out.append(card);
    return out;
}

QList<SpacesCard> SpacesLibraryModel::allSpaces() const
{
    return m_library ? m_library->spaces : QList<SpacesCard> {};
}

QList<SpacesTemplate> SpacesLibraryModel::templates() const
{
    return m_library ? m_library->templates : QList<SpacesTemplate> {};
}

bool SpacesLibraryModel::canCreate() const
{
    return m_library && m_library->canCreate;
}

bool SpacesLibraryModel::managesSpaces() const
{
    if (!m_library)
        return false;
    // Looks at archived cards too, so managing a single archived space is enough.
    return m_library->canCreate
        || std::any_of(m_library->spaces.begin(), m_library->spaces.end(), [](const SpacesCard& c) { return c.manage; });
}

std::optional<SpacesCard> SpacesLibraryModel::space(const QString& id) const
{
    if (m_library)
        for (const auto& card : m_library->spaces)
            if (card.id == id)
                return card;
    return std::nullopt;
}

std::optional<QUrl> SpacesLibraryModel::webLink(const SpacesCard& card) const
{
    if (!m_workplace.backend)
        return std::nullopt;
    QUrl url = m_workplace.backend->config().appURL;
    QString path = url.path();
    if (!path.endsWith(QLatin1Char('/')))
        path.append(QLatin1Char('/'));
    path += QString::fromUtf8(QUrl::toPercentEncoding(card.orgSlug)) + QStringLiteral("/w/")
        + QString::fromUtf8(QUrl::toPercentEncoding(card.slug));
    // The slugs are already percent-encoded, and strict mode keeps them so: "a b" stays "a%20b",
    // where decoded mode would encode the percent sign again.
    url.setPath(path, QUrl::StrictMode);
    return url;
}

QCoro::Task<> SpacesLibraryModel::load()
{
    const std::weak_ptr<bool> alive = m_alive;
    // Taken before the request. If the counter moves from 4 to 5 while it runs, 4 stays recorded
    // and the next refreshIfNeeded() loads again.
    const qint64 version = WorkChanges::shared().version();
    if (version != m_seenChanges)
        m_seenChanges = version;
    const SpacesLibraryRepository repository(m_workplace.backend);
    const QString slug = m_workplace.org.slug;
    std::optional<SpacesLibrary> fetched;
    std::optional<OrbrinError> failure;
    try {
        fetched = co_await repository.library(slug);
    } catch (...) {
        failure = OrbrinError::from(std::current_exception());
    }
    if (alive.expired())
        co_return;
    if (failure) {
        m_error = failure;
        // With an earlier or cached library the model counts as loaded despite the failure;
        // without one it stays unloaded.
        m_loaded = m_library.has_value();
    } else {
        // The cache takes its copy first, because the next line moves the fetched value away.
        libraryCache().insert(cacheKey(), *fetched);
        m_library = std::move(fetched);
        m_loaded = true;
    }
    emit changed();
}

QCoro::Task<> SpacesLibraryModel::refreshIfNeeded()
{
    // Does nothing before the first load, which is left to an explicit load().
    if (m_loaded && WorkChanges::shared().version() != m_seenChanges)
        co_await load();
}

// Requires a library, which it dereferences unchecked; callers make sure of it by finding the card
// with space() first.
void SpacesLibraryModel::setFavorite(const QString& id, bool favorite)
{
    for (auto& card : m_library->spaces)
        if (card.id == id) {
            card.favorite = favorite;
            break;
        }
    emit changed();
}

QCoro::Task<> SpacesLibraryModel::toggleFavorite(SpacesCard card)
{
    if (!space(card.id))
        co_return;
    const std::weak_ptr<bool> alive = m_alive;
    // Read from the library and not from the argument, which may be an older copy of the card.
    const bool before = space(card.id)->favorite;
    setFavorite(card.id, !before);
    const SpacesRepository repository(m_workplace.backend);
    const QString userId = m_workplace.account.userId;
    std::optional<OrbrinError> failure;
    try {
        co_await repository.toggleFavorite(card.id, userId);
    } catch (...) {
        failure = OrbrinError::from(std::current_exception());
    }
    if (alive.expired())
        co_return;
    if (!failure) {
        WorkChanges::shared().bump();
        // Other models see the counter move and reload; recording the new number keeps this one
        // from fetching again for its own write.
        m_seenChanges = WorkChanges::shared().version();
        co_return;
    }
    // Looked up again because a load() may have replaced the library during the write, and the
    // card may no longer be in it.
    if (space(card.id))
        setFavorite(card.id, card.favorite);
    m_error = failure;
    emit changed();
}
