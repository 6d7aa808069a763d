/*
 * Holds the fixed list of API paths that may be sent again after a 429 and answers whether a path
 * is on it. MobileAPI::request() asks only when its caller left the retry choice unset; typed
 * endpoints bring their own flag and bypass the list. The set is built on the first question and
 * only read after that.
 */
#include "OrbrinCore/API/MobileEndpoint.h"

#include <QSet>

namespace MobileV1 {

namespace {

// A function-local static is initialised once, even when several threads ask first at the same
// time, and callers share the set by reference.
const QSet<QString>& readPaths()
{
    static const QSet<QString> paths = [] {
        // Being listed means only that a repeat is acceptable, not that the path merely reads:
        // "agent/conversations/save" and "documents/save-state" are here too. Add a path only if
        // sending the same body twice does no harm. An entry for an endpoint type does not change
        // call(), so its retryable flag has to be edited separately. A duplicate entry has no
        // effect, as the set merges it.
        const char* const list[] = {
            // Paths of the endpoint types that may repeat.
            "billing-link",
            "crm/deals", "crm/deal", "crm/companies", "crm/company", "crm/person", "crm/proposal",
            "work/finances", "work/reports/profit", "work/planner/week", "work/reports/work", "work/time",
            "work/time/rates", "work/time/mine", "work/time/running", "work/time/export",
            "session/context",
            "personal/inbox", "personal/inbox/unread", "personal/review", "personal/organizations",
            "tasks/statuses", "tasks/list",
            "org/overview",
            "settings/general", "settings/people", "settings/roles", "settings/task-settings", "settings/fields",
            "settings/task-templates", "settings/plugins", "settings/integrations", "settings/module",
            "settings/pipeline", "settings/task-statuses", "settings/integration",
            "marketing/automations", "marketing/automation", "marketing/automations/catalog",
            "marketing/automations/records", "marketing/ads/settings", "marketing/ads/previews", "marketing/ads",
            "marketing/campaigns", "marketing/email", "marketing/email/render", "marketing/email/images",
            "events/detail", "events/people",
            "brands/book", "brands/context/files", "brands/checks/run", "brands/templates/import/check",
            "spaces/projects", "spaces/project", "spaces/project/money", "spaces/trash/org",
            "documents/embed", "documents/ads-block",
            "agent/conversations", "agent/conversation", "agent/conversations/save",
            // Paths the repositories call by path alone.
            "spaces/app", "spaces/new-options", "spaces/space", "spaces/peek", "spaces/files", "spaces/people",
            "spaces/settings", "spaces/trash", "spaces/item", "spaces/folders", "spaces/shared",
            "spaces/organizations", "spaces/file-url",
            "settings/templates",
            "brands/app", "brands/shell", "brands/overview", "brands/versions", "brands/identity", "brands/context",
            "brands/skills", "brands/compliance", "brands/checks", "brands/export", "brands/sharing",
            "brands/templates", "brands/generator", "brands/output", "brands/documents", "brands/creatives",
            "brands/creative", "brands/approval-people", "brands/assets", "brands/library", "brands/term-uses",
            "work/reports/overview", "work/reports/sales", "work/reports/custom", "work/client-report/recipients",
            "documents/state", "documents/context", "documents/tasks", "documents/threads", "documents/versions",
            "documents/version", "documents/templates", "documents/template", "documents/ads-brands",
            "documents/sharing/get", "documents/export-tree", "documents/save-state",
            "chat/to-task/targets",
            "onboarding/start", "onboarding/invitation", "onboarding/checklist",
        };
        QSet<QString> set;
        // Makes room up front so that filling the set does not rehash it.
        set.reserve(128);
        for (const char* path : list)
            set.insert(QString::fromLatin1(path));
        return set;
    }();
    return paths;
}

} // namespace

bool isReadPath(const QString& path)
{
    // The path must be spelled as in the list, without the "api/mobile/v1" prefix: "tasks/list"
    // matches, while "/tasks/list", "tasks/list/" and "Tasks/list" do not and so are not repeated.
    return readPaths().contains(path);
}

} // namespace MobileV1
