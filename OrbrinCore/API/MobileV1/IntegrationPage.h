/*
 * Describes the answer for one integration's page as a tree of plain records with Response at its
 * root. Each record lists its keys and member pointers in a static fields() template, which lets a
 * visitor walk the tree without knowing the types beforehand. Response always holds the
 * integration row, while the Notion, ads, agents and Invorra blocks are optional. Some records
 * also have equality and a hash, declared together at the end of the header. Times are kept as
 * text, and nothing here parses or checks them.
 */
#pragma once

#include "OrbrinCore/API/MobileV1/WireEnums.h"
#include "OrbrinCore/JSON/EnumText.h"
#include "OrbrinCore/JSON/JSONCodec.h"
#include "OrbrinCore/JSON/JSONValue.h"
#include "OrbrinCore/JSON/RecordHash.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>

// Answer records of one integration's page that the detail keeps as they came.
namespace MobileV1::IntegrationPage {

// email and at may each be unset, and a missing value does not compare equal to an empty string.
struct Identity {
    QString provider;
    std::optional<QString> email;
    std::optional<QString> at;
    template <class F>
    static void fields(F& f)
    {
        f("provider", &Identity::provider);
        f("email", &Identity::email);
        f("at", &Identity::at);
    }
    bool operator==(const Identity&) const = default;
};

// Ad and social connections; their shapes belong to the ads records.
struct Ads {
    // These stay generic JSON values, so a change in their inner shape needs no change here;
    // equality rests on JSONValue's own operator.
    JSONValue connections;
    JSONValue accounts;
    JSONValue brands;
    bool canManage = false;
    JSONValue threads;
    JSONValue profiles;
    template <class F>
    static void fields(F& f)
    {
        f("connections", &Ads::connections);
        f("accounts", &Ads::accounts);
        f("brands", &Ads::brands);
        f("canManage", &Ads::canManage);
        f("threads", &Ads::threads);
        f("profiles", &Ads::profiles);
    }
    bool operator==(const Ads&) const = default;
};

// revokedAt alone decides where a grant belongs: Invorra::active() takes those without it and
// stopped() those with it. revokedReason plays no part in that choice.
struct Grant {
    QString id;
    QString client;
    QList<QString> scopes;
    QString createdAt;
    std::optional<QString> lastUsedAt;
    std::optional<QString> grantedBy;
    std::optional<QString> revokedAt;
    std::optional<QString> revokedReason;
    template <class F>
    static void fields(F& f)
    {
        f("id", &Grant::id);
        f("client", &Grant::client);
        f("scopes", &Grant::scopes);
        f("createdAt", &Grant::createdAt);
        f("lastUsedAt", &Grant::lastUsedAt);
        f("grantedBy", &Grant::grantedBy);
        f("revokedAt", &Grant::revokedAt);
        f("revokedReason", &Grant::revokedReason);
    }
    // Equality covers each member, not just the id, so the same grant with a newer lastUsedAt
    // counts as a different value.
    bool operator==(const Grant&) const = default;
};

// The invoicing application's block.
struct Invorra {
    // off and configured are independent flags; no code in this record derives one from the other
    // or from the grants.
    bool off = false;
    QList<Grant> grants;
    std::optional<QString> invorraOrigin;
    bool configured = false;

    // Grants without a revocation, in order.
    QList<Grant> active() const;
    // Grants with one, even an empty one.
    QList<Grant> stopped() const;

    template <class F>
    static void fields(F& f)
    {
        f("off", &Invorra::off);
        f("grants", &Invorra::grants);
        f("invorraOrigin", &Invorra::invorraOrigin);
        f("configured", &Invorra::configured);
    }
    // This compares the grants element by element and so needs Grant to be comparable. A new
    // member whose type has no equality would leave this operator deleted, which shows up only
    // where two blocks are compared.
    bool operator==(const Invorra&) const = default;
};

namespace ConnectionState {
// Connections that can be renewed from the page.
bool renewable(const QString& key);
}

// A Notion block without a connection leaves the whole record unset, so workspaceName and
// connectedAt can be plain strings here.
struct NotionConnection {
    QString workspaceName;
    std::optional<QString> workspaceIcon;
    std::optional<QString> workspaceEmoji;
    QString connectedAt;
    std::optional<QString> connectedBy;
    template <class F>
    static void fields(F& f)
    {
        f("workspaceName", &NotionConnection::workspaceName);
        f("workspaceIcon", &NotionConnection::workspaceIcon);
        f("workspaceEmoji", &NotionConnection::workspaceEmoji);
        f("connectedAt", &NotionConnection::connectedAt);
        f("connectedBy", &NotionConnection::connectedBy);
    }
    bool operator==(const NotionConnection&) const = default;
};

// These are the entries of Notion::spaces, separate from the workspace named in NotionConnection.
struct NotionSpace {
    QString id;
    QString name;
    QString slug;
    bool databases = false;
    template <class F>
    static void fields(F& f)
    {
        f("id", &NotionSpace::id);
        f("name", &NotionSpace::name);
        f("slug", &NotionSpace::slug);
        f("databases", &NotionSpace::databases);
    }
    bool operator==(const NotionSpace&) const = default;
};

// from and to are plain text, not AgentsMode, so a change can hold a value that the enumeration
// does not list.
struct AgentsChange {
    int id = 0;
    std::optional<QString> person;
    QString from;
    QString to;
    QString at;
    template <class F>
    static void fields(F& f)
    {
        f("id", &AgentsChange::id);
        f("person", &AgentsChange::person);
        f("from", &AgentsChange::from);
        f("to", &AgentsChange::to);
        f("at", &AgentsChange::at);
    }
    bool operator==(const AgentsChange&) const = default;
};

// ok belongs to this one entry and is separate from Response::ok: a successful answer can list
// actions whose ok is false.
struct AgentAction {
    int id = 0;
    std::optional<QString> person;
    std::optional<QString> agent;
    QString tool;
    bool ok = false;
    QString at;
    std::optional<QString> title;
    std::optional<QString> href;
    std::optional<QString> detail;
    template <class F>
    static void fields(F& f)
    {
        f("id", &AgentAction::id);
        f("person", &AgentAction::person);
        f("agent", &AgentAction::agent);
        f("tool", &AgentAction::tool);
        f("ok", &AgentAction::ok);
        f("at", &AgentAction::at);
        f("title", &AgentAction::title);
        f("href", &AgentAction::href);
        f("detail", &AgentAction::detail);
    }
    bool operator==(const AgentAction&) const = default;
};

// The integration row of the page and of the integrations list.
struct IntegrationAccount {
    std::optional<QString> label;
    std::optional<QString> at;
    // An unset count is distinct from a count of 0.
    std::optional<int> count;
    template <class F>
    static void fields(F& f)
    {
        f("label", &IntegrationAccount::label);
        f("at", &IntegrationAccount::at);
        f("count", &IntegrationAccount::count);
    }
};

// state is kept as text, unlike ImportJob::status, so a state unknown to this code can still be
// stored. There is no equality here, and therefore no hash line at the end of the header.
struct Integration {
    QString key;
    QString category;
    QString state;
    IntegrationAccount account;
    template <class F>
    static void fields(F& f)
    {
        f("key", &Integration::key);
        f("category", &Integration::category);
        f("state", &Integration::state);
        f("account", &Integration::account);
    }
};

// StepNotionImport::Progress uses this enumeration too, so a new value affects both the job list
// and the import steps.
enum class JobStatus { running, done, failed, cancelled };

// The parameter has no name because only its type matters: it selects this overload among the
// enumTexts functions.
constexpr auto enumTexts(JobStatus)
{
    // to_array takes its length from the list, so an enumerator without a row here still compiles.
    // Add the row together with the enumerator.
    return std::to_array<EnumEntry<JobStatus>>({{JobStatus::running, "running"}, {JobStatus::done, "done"},
                                                {JobStatus::failed, "failed"}, {JobStatus::cancelled, "cancelled"}});
}

// ImportJob and StepNotionImport::Progress share this record; a key added here becomes part of
// both.
struct ImportCounts {
    int docs = 0;
    int databases = 0;
    int rows = 0;
    int files = 0;
    template <class F>
    static void fields(F& f)
    {
        f("docs", &ImportCounts::docs);
        f("databases", &ImportCounts::databases);
        f("rows", &ImportCounts::rows);
        f("files", &ImportCounts::files);
    }
};

struct ImportWarning {
    QString kind;
    int count = 0;
    template <class F>
    static void fields(F& f)
    {
        f("kind", &ImportWarning::kind);
        f("count", &ImportWarning::count);
    }
};

// A default job has the status running, not a neutral value. error and status are stored side by
// side, and nothing here keeps them in step.
struct ImportJob {
    QString id;
    JobStatus status = JobStatus::running;
    std::optional<QString> error;
    QString createdAt;
    ImportCounts counts;
    QList<ImportWarning> warnings;
    std::optional<QString> spaceName;
    std::optional<QString> rootHref;
    template <class F>
    static void fields(F& f)
    {
        f("id", &ImportJob::id);
        f("status", &ImportJob::status);
        f("error", &ImportJob::error);
        f("createdAt", &ImportJob::createdAt);
        f("counts", &ImportJob::counts);
        f("warnings", &ImportJob::warnings);
        f("spaceName", &ImportJob::spaceName);
        f("rootHref", &ImportJob::rootHref);
    }
};

// configured and connection are separate: the block can be configured while no connection is set.
// spaces and jobs are empty lists, not unset ones, when there is nothing to show.
struct Notion {
    bool configured = false;
    std::optional<NotionConnection> connection;
    QList<NotionSpace> spaces;
    bool canCreateSpaces = false;
    QList<ImportJob> jobs;
    template <class F>
    static void fields(F& f)
    {
        f("configured", &Notion::configured);
        f("connection", &Notion::connection);
        f("spaces", &Notion::spaces);
        f("canCreateSpaces", &Notion::canCreateSpaces);
        f("jobs", &Notion::jobs);
    }
};

using AgentsMode = Wire::AgentsMode;

struct Agents {
    QString orgId;
    // off is the starting value, so a default record never reports the agents as enabled.
    AgentsMode mode = AgentsMode::off;
    bool canManage = false;
    QString mcpUrl;
    QList<AgentsChange> changes;
    QList<AgentAction> actions;
    template <class F>
    static void fields(F& f)
    {
        f("orgId", &Agents::orgId);
        f("mode", &Agents::mode);
        f("canManage", &Agents::canManage);
        f("mcpUrl", &Agents::mcpUrl);
        f("changes", &Agents::changes);
        f("actions", &Agents::actions);
    }
};

// An unset block means the answer carried none, which differs from a block that is present with
// default values. Test the optional before reading into it.
struct Response {
    bool ok = false;
    QString orgName;
    Integration item;
    bool admin = false;
    std::optional<QString> feedSince;
    QList<Identity> identities;
    bool googleOffered = false;
    std::optional<Notion> notion;
    std::optional<Ads> ads;
    std::optional<Agents> agents;
    std::optional<Invorra> invorra;
    template <class F>
    static void fields(F& f)
    {
        f("ok", &Response::ok);
        f("orgName", &Response::orgName);
        f("item", &Response::item);
        f("admin", &Response::admin);
        f("feedSince", &Response::feedSince);
        f("identities", &Response::identities);
        f("googleOffered", &Response::googleOffered);
        f("notion", &Response::notion);
        f("ads", &Response::ads);
        f("agents", &Response::agents);
        f("invorra", &Response::invorra);
    }
};

} // namespace MobileV1::IntegrationPage

namespace MobileV1::IntegrationPage {
// The records listed here are those above that define equality. Keep the two together: QHash and
// QSet need both, and equal values must have equal hashes. A record that gains equality and is to
// serve as a key needs its own line here.
ORBRIN_RECORD_HASH(Identity)
ORBRIN_RECORD_HASH(Ads)
ORBRIN_RECORD_HASH(Grant)
ORBRIN_RECORD_HASH(Invorra)
ORBRIN_RECORD_HASH(NotionConnection)
ORBRIN_RECORD_HASH(NotionSpace)
ORBRIN_RECORD_HASH(AgentsChange)
ORBRIN_RECORD_HASH(AgentAction)
} // namespace MobileV1::IntegrationPage
