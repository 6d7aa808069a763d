/*
 * Builds the two-level organisation menu from the workplace's account and carries out its
 * commands. The rows come from topLevel() and clients(), and their subtitles use member counts
 * that setOpen() fetches in the background. Those counts stay empty until a fetch succeeds, so
 * subtitle() has a plain label to fall back on, and membersChanged tells the view to read them
 * again.
 */
#include "OrbrinKit/Sidebars/OrganizationSwitcherModel.h"

#include "OrbrinCore/Localisation/L10n/App.h"
#include "OrbrinCore/Repositories/AccountRepository.h"

// The session is held by a plain pointer and must outlive the model, while the navigation is
// tracked and reads null once destroyed. Either may be null from the start.
OrganizationSwitcherModel::OrganizationSwitcherModel(Workplace workplace, SidebarSession* session,
                                                     SidebarNavigation* navigation, QObject* parent)
    : QObject(parent), m_workplace(std::move(workplace)), m_session(session), m_navigation(navigation)
{
}

QList<Organization> OrganizationSwitcherModel::topLevel() const
{
    QList<Organization> out;
    // A parent id that the account doesn't contain counts as no parent; otherwise that
    // organisation would have no row to sit under and would drop out of the menu.
    for (const Organization& org : m_workplace.account.orgs)
        if (!org.parentId || !m_workplace.account.org(*org.parentId))
            out.append(org);
    return out;
}

QList<Organization> OrganizationSwitcherModel::clients(const QString& orgId) const
{
    QList<Organization> out;
    for (const Organization& org : m_workplace.account.orgs)
        if (org.parentId == orgId)
            out.append(org);
    return out;
}

QList<OrganizationSwitcherModel::Entry> OrganizationSwitcherModel::entries() const
{
    const std::optional<QString> current = m_session ? m_session->currentOrgId() : std::nullopt;
    QList<Entry> out;
    for (const Organization& top : topLevel()) {
        out.append({top, false, current == top.id, std::nullopt});
        for (const Organization& client : clients(top.id))
            out.append({client, true, current == client.id, top.name});
    }
    return out;
}

QString OrganizationSwitcherModel::subtitle(const Entry& entry) const
{
    if (entry.client)
        return L10n::App::Mac::Shell::clientOf(entry.parentName.value_or(QString()));
    const auto count = m_members.constFind(entry.organization.id);
    if (count != m_members.cend())
        return L10n::App::Mac::Shell::companyMembers(*count);
    return L10n::App::Mac::Shell::company();
}

bool OrganizationSwitcherModel::showsClientTile(const Entry& entry)
{
    return entry.client && !entry.organization.logoPath;
}

QCoro::Task<> OrganizationSwitcherModel::setOpen(bool open)
{
    // Stored before the count starts because countMembers() reads it; on closing, the count
    // therefore returns at once.
    m_open = open;
    return countMembers(QPointer<OrganizationSwitcherModel>(this));
}

// Static with a tracked pointer because the model may be destroyed while the request is pending; a
// member coroutine would resume on a dangling this.
QCoro::Task<> OrganizationSwitcherModel::countMembers(QPointer<OrganizationSwitcherModel> self)
{
    if (!self || !self->m_open || !self->m_members.isEmpty() || !self->m_workplace.backend)
        co_return;
    // This copy lives in the coroutine and keeps the backend alive across the await, even if the
    // model and its workplace are gone.
    const std::shared_ptr<Backend> backend = self->m_workplace.backend;
    QStringList ids;
    for (const Organization& org : self->topLevel())
        ids.append(org.id);
    QHash<QString, int> counts;
    try {
        const AccountRepository repository(*backend);
        counts = co_await repository.memberCounts(ids);
    } catch (...) {
        counts.clear();
    }
    if (!self)
        co_return;
    self->m_members = counts;
    emit self->membersChanged();
}

void OrganizationSwitcherModel::switchTo(const QString& orgId)
{
    if (!m_session)
        return;
    // Without a current id this never matches, so any organisation of the account can be chosen.
    if (m_session->currentOrgId() == orgId)
        return;
    const auto org = m_workplace.account.org(orgId);
    if (!org)
        return;
    // The session changes first, so the navigation switches when the new organisation has already
    // been handed over.
    m_session->chooseOrganization(*org);
    if (m_navigation)
        m_navigation->switchOrganization();
}

void OrganizationSwitcherModel::createOrganization()
{
    if (m_navigation)
        m_navigation->createOrganization();
}

void OrganizationSwitcherModel::signOut()
{
    if (m_session)
        m_session->signOut();
}
