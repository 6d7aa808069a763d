/*
 * Converts the integration answers of the API into the settings records. detail is the entry for a
 * whole page and builds on row, notion and agents; source and progress serve the Notion import on
 * their own. Wire enums become their texts through EnumText::raw, while the other values are
 * copied across. The functions keep no state and do not validate.
 */
#include "OrbrinCore/Settings/OrgSettingsIntegrations.h"

namespace OrgSettingsIntegrations {

namespace {

OrgSettingsNotion::Counts counts(const MobileV1::IntegrationPage::ImportCounts& c)
{
    return {c.docs, c.databases, c.rows, c.files};
}

QList<OrgSettingsNotion::Warning> warnings(const QList<MobileV1::IntegrationPage::ImportWarning>& wire)
{
    QList<OrgSettingsNotion::Warning> out;
    for (const auto& w : wire)
        out.push_back({w.kind, w.count});
    return out;
}

} // namespace

OrgSettingsIntegration row(const MobileV1::IntegrationPage::Integration& wire)
{
    // The braces fill the record by position. Reordering its members can shift values silently
    // where neighbouring types are compatible; the same holds for the other brace lists here.
    return {wire.key, wire.category, wire.state, {wire.account.label, wire.account.at, wire.account.count}};
}

OrgSettingsNotion notion(const MobileV1::IntegrationPage::Notion& wire)
{
    OrgSettingsNotion out {wire.configured, wire.connection, wire.spaces, wire.canCreateSpaces, {}};
    // Jobs keep the order of the answer.
    for (const auto& job : wire.jobs) {
        out.jobs.push_back({job.id, EnumText::raw(job.status), job.error, job.createdAt, counts(job.counts),
                            warnings(job.warnings), job.spaceName, job.rootHref});
    }
    return out;
}

OrgSettingsAgents agents(const MobileV1::IntegrationPage::Agents& wire)
{
    return {wire.orgId, EnumText::raw(wire.mode), wire.canManage, wire.mcpUrl, wire.changes, wire.actions};
}

// Notion and agents are converted only when the answer carries them and otherwise keep the
// record's default. The remaining parts are assigned as they come.
OrgSettingsIntegrationDetail detail(const MobileV1::IntegrationPage::Response& answer)
{
    OrgSettingsIntegrationDetail out;
    out.orgName = answer.orgName;
    out.item = row(answer.item);
    out.admin = answer.admin;
    out.feedSince = answer.feedSince;
    out.identities = answer.identities;
    out.googleOffered = answer.googleOffered;
    if (answer.notion)
        out.notion = notion(*answer.notion);
    out.ads = answer.ads;
    if (answer.agents)
        out.agents = agents(*answer.agents);
    out.invorra = answer.invorra;
    return out;
}

OrgSettingsNotionSource source(const MobileV1::NotionSources::NotionSource& wire)
{
    return {wire.id, EnumText::raw(wire.kind), wire.title, wire.databaseId, wire.inside};
}

OrgSettingsNotionProgress progress(const MobileV1::StepNotionImport::Progress& wire)
{
    // Shares counts and warnings with the jobs in notion, so a running import and a listed one
    // report them in the same shape.
    return {EnumText::raw(wire.status), counts(wire.counts), warnings(wire.warnings), wire.remaining,
            EnumText::raw(wire.phase), wire.waitMs, wire.error, wire.rootItemId};
}

} // namespace OrgSettingsIntegrations
