/*
 * Holds the values of a space about to be created, fills them from a chosen template and sends
 * them to the backend. A successful load() has to come before create(), which takes the
 * organisation id from the loaded options. Both coroutines copy the shared m_alive flag before
 * they first suspend and test it afterwards, because the model may be destroyed while a request is
 * under way.
 */
#include "OrbrinKit/Spaces/SpacesNewSpaceModel.h"

#include "OrbrinCore/Base/Text.h"
#include "OrbrinCore/Repositories/SpacesLibraryRepository.h"
#include "OrbrinKit/Workplace/WorkChanges.h"

#include <exception>

SpacesNewSpaceModel::SpacesNewSpaceModel(Workplace workplace, std::optional<QString> templateId,
                                         std::optional<bool> project, QObject* parent)
    : QObject(parent), m_workplace(std::move(workplace))
{
    // No options yet, so a preset template changes nothing until load.
    setTemplateId(std::move(templateId));
    // Lasts only until load() finds a preset template, whose own project flag then replaces it.
    if (project)
        m_project = *project;
}

// Suspended coroutines hold their own copy of the pointer, so the flag outlives the model and
// tells them to leave its members alone.
SpacesNewSpaceModel::~SpacesNewSpaceModel()
{
    *m_alive = false;
}

std::optional<SpacesTemplate> SpacesNewSpaceModel::lookup(const std::optional<QString>& id) const
{
    if (!id || !m_options)
        return std::nullopt;
    for (const SpacesTemplate& entry : m_options->templates)
        if (entry.id == *id)
            return entry;
    return std::nullopt;
}

void SpacesNewSpaceModel::setTemplateId(std::optional<QString> id)
{
    // Choosing the same template again stops here, so it does not overwrite a colour, icon or kind
    // changed since.
    if (m_templateId == id)
        return;
    m_templateId = std::move(id);
    // Listeners hear of the new id before its defaults are applied; each default that differs then
    // signals again.
    emit changed();
    const auto chosen = lookup(m_templateId);
    if (!chosen)
        return;
    if (chosen->color)
        setColor(*chosen->color);
    if (chosen->icon)
        setIcon(*chosen->icon);
    setKind(chosen->kind);
    // Choosing a template can turn the project on, never off.
    if (chosen->project)
        setProject(true);
}

std::optional<SpacesTemplate> SpacesNewSpaceModel::chosenTemplate() const
{
    return lookup(m_templateId);
}

QList<SpacesTemplate> SpacesNewSpaceModel::templates() const
{
    return m_options ? m_options->templates : QList<SpacesTemplate> {};
}

QList<SpacesStaff> SpacesNewSpaceModel::staff() const
{
    return m_options ? m_options->staff : QList<SpacesStaff> {};
}

QList<SpacesCompany> SpacesNewSpaceModel::companies() const
{
    QList<SpacesCompany> out;
    if (!m_options)
        return out;
    // With A free, B taken, and C taken but chosen, the result is A and C, so the current choice
    // never drops out of its own list.
    for (const SpacesCompany& company : m_options->companies)
        if (!company.workspaceId || (m_companyId && *m_companyId == company.id))
            out.append(company);
    return out;
}

bool SpacesNewSpaceModel::personalAllowed() const
{
    return !m_options || m_options->personal;
}

std::optional<QString> SpacesNewSpaceModel::owner() const
{
    if (m_ownerId)
        return m_ownerId;
    if (m_options)
        return m_options->me;
    return std::nullopt;
}

bool SpacesNewSpaceModel::canSave() const
{
    return !m_saving && m_options && Text::characterCount(Text::trimmed(m_name)) >= 2;
}

QCoro::Task<> SpacesNewSpaceModel::load()
{
    const auto alive = m_alive;
    const SpacesLibraryRepository repository(m_workplace.backend);
    const QString orgSlug = m_workplace.org.slug;
    std::optional<SpacesNewOptions> loaded;
    std::exception_ptr failure;
    try {
        loaded = co_await repository.newOptions(orgSlug);
    } catch (...) {
        // Kept instead of handled here, so that one check of the flag covers success and failure
        // alike.
        failure = std::current_exception();
    }
    if (!*alive)
        co_return;
    if (failure) {
        setError(OrbrinError::from(failure));
        co_return;
    }
    m_options = std::move(loaded);
    emit changed();
    // A preset template applies in full once its record is known, so a
    // template that is no project switches the project off here.
    if (const auto preset = lookup(m_templateId)) {
        if (preset->color)
            setColor(*preset->color);
        if (preset->icon)
            setIcon(*preset->icon);
        setKind(preset->kind);
        setProject(preset->project);
    }
}

QCoro::Task<std::optional<QString>> SpacesNewSpaceModel::create()
{
    // Also turns away a second call while the first is running, and ensures that m_options can be
    // dereferenced below.
    if (!canSave())
        co_return std::nullopt;
    const auto alive = m_alive;
    set(m_saving, true);

    // The request is filled completely before the coroutine suspends, since the members may be
    // gone afterwards.
    SpacesLibraryRepository::NewSpace space;
    space.orgId = m_options->orgId;
    space.name = m_name;
    space.kind = m_kind;
    space.color = m_color;
    space.icon = m_icon;
    space.companyId = m_companyId;
    // A personal space is sent as no project even while m_project is still true, which is its
    // default.
    space.project = m_project && m_kind != SpaceKind::personal;
    space.dueOn = m_dueOn;
    space.ownerId = owner();
    space.team = m_team;
    space.templateId = m_templateId;

    const SpacesLibraryRepository repository(m_workplace.backend);
    std::optional<SpacesLibraryRepository::Created> created;
    std::exception_ptr failure;
    try {
        created = co_await repository.create(std::move(space));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        if (*alive) {
            // The error is set before saving ends, so a listener that sees the form idle again
            // also finds the reason.
            setError(OrbrinError::from(failure));
            set(m_saving, false);
        }
        co_return std::nullopt;
    }
    // The space exists: lists and sidebars reload even if the form is gone.
    WorkChanges::shared().bump();
    if (*alive)
        set(m_saving, false);
    const QString id = created->id;
    co_return id;
}
