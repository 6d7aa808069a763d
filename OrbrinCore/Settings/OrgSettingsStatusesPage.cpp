/*
 * Builds the statuses page, tells whether an integration counts as connected, and hashes the page
 * types. Hashes of nested types feed those of the types that contain them, from counts and
 * warnings up to the detail page.
 */
#include "OrbrinCore/Settings/OrgSettingsStatusesPage.h"

#include "OrbrinCore/Base/Hashing.h"

OrgSettingsStatusesPage OrgSettingsStatusesPage::make(QString orgId, bool available, QList<TaskStatusDef> statuses,
                                                      QHash<QString, int> counts, int cancelled, bool canEdit)
{
    OrgSettingsStatuses::sorted(statuses);
    // The parameters were taken by value, so they can be moved into the page without touching the
    // caller's variables. None of the moved ones may be read after this line.
    return {std::move(orgId), available, std::move(statuses), std::move(counts), cancelled, canEdit};
}

const QList<QString>& OrgSettingsAgents::modes()
{
    static const QList<QString> values = {"read", "drafts", "full", "off"};
    return values;
}

// Exactly these two texts count as connected; any other state, including an unknown or empty one,
// gives false.
bool OrgSettingsIntegration::connected() const
{
    return state == QLatin1String("connected") || state == QLatin1String("attention");
}


size_t qHash(const OrgSettingsStatusesPage& r, size_t seed)
{
    // The map hashes without regard to the order of its entries.
    size_t countsHash = 0;
    // Two equal maps may list their entries in different orders, and XOR gives the same result for
    // each order. Every entry therefore starts from 0 rather than from the hash so far; the seed
    // comes in below. An empty map leaves 0.
    for (auto it = r.counts.cbegin(); it != r.counts.cend(); ++it)
        countsHash ^= qHashMulti(0, it.key(), it.value());
    return Hashing::values(seed, r.orgId, r.available, r.statuses, countsHash, r.cancelled, r.canEdit);
}
size_t qHash(const OrgSettingsAgents& r, size_t seed)
{
    return Hashing::values(seed, r.orgId, r.mode, r.canManage, r.mcpUrl, r.changes, r.actions);
}
size_t qHash(const OrgSettingsNotion::Counts& r, size_t seed) { return Hashing::values(seed, r.docs, r.databases, r.rows, r.files); }
size_t qHash(const OrgSettingsNotion::Warning& r, size_t seed) { return Hashing::values(seed, r.kind, r.count); }
// The counts and each warning are hashed by the two functions above.
size_t qHash(const OrgSettingsNotion::Job& r, size_t seed)
{
    return Hashing::values(seed, r.id, r.status, r.error, r.createdAt, r.counts, r.warnings, r.spaceName, r.rootHref);
}
size_t qHash(const OrgSettingsNotion& r, size_t seed)
{
    return Hashing::values(seed, r.configured, r.connection, r.spaces, r.canCreateSpaces, r.jobs);
}
size_t qHash(const OrgSettingsNotionSource& r, size_t seed)
{
    return Hashing::values(seed, r.id, r.kind, r.title, r.databaseId, r.inside);
}
size_t qHash(const OrgSettingsNotionProgress& r, size_t seed)
{
    return Hashing::values(seed, r.status, r.counts, r.warnings, r.remaining, r.phase, r.waitMs, r.error, r.rootItemId);
}
size_t qHash(const OrgSettingsIntegration::Account& r, size_t seed) { return Hashing::values(seed, r.label, r.at, r.count); }
size_t qHash(const OrgSettingsIntegration& r, size_t seed) { return Hashing::values(seed, r.key, r.category, r.state, r.account); }
size_t qHash(const OrgSettingsIntegrationDetail& r, size_t seed)
{
    return Hashing::values(seed, r.orgName, r.item, r.admin, r.feedSince, r.identities, r.googleOffered, r.notion, r.ads, r.agents,
                   r.invorra);
}
