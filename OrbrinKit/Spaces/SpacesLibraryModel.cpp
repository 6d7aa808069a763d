#include "OrbrinKit/Spaces/SpacesLibraryModel.h"

#include "OrbrinKit/Workplace/WorkChanges.h"

#include <algorithm>

SpacesLibraryModel::SpacesLibraryModel(SpacesLibrarySource* source, QObject* parent)
    : QObject(parent), m_source(source)
{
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

QCoro::Task<> SpacesLibraryModel::load()
{
    const auto alive = m_alive;
    m_seenVersion = WorkChanges::shared().version();
    std::optional<SpacesLibrary> fetched;
    std::exception_ptr failure;
    try {
        fetched = co_await m_source->fetch();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!*alive)
        co_return;
    if (failure) {
        m_error = failure;
    } else {
        m_library = std::move(fetched);
        m_loaded = true;
        m_error = nullptr;
    }
    emit changed();
}

QCoro::Task<> SpacesLibraryModel::refreshIfNeeded()
{
    if (m_loaded && WorkChanges::shared().version() != m_seenVersion)
        co_await load();
}
