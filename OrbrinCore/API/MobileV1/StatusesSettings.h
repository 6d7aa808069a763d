/*
 * Describes the JSON answer that carries an organisation's task statuses and declares the step
 * that turns it into a page. Each record lists its JSON keys in a fields template, which hands
 * each key with its member pointer to the visitor f, so one list serves whatever the visitor does.
 * page then takes a filled Response and yields an OrgSettingsStatusesPage.
 */
#pragma once

#include "OrbrinCore/JSON/JSONCodec.h"
#include "OrbrinCore/Settings/OrgSettingsStatusesPage.h"
#include "OrbrinCore/Tasks/LabelColor.h"
#include "OrbrinCore/Tasks/TaskStatusDef.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// The answer of the task-statuses settings endpoint.
namespace MobileV1::StatusesSettings {

struct Status {
    QString id;
    // Optional, so that a name that is not set stays distinct from an empty one.
    std::optional<QString> name;
    std::optional<LabelColor> color;
    TaskCategory category = TaskCategory::open;
    // A text, not a number: a plain comparison puts "10" before "2".
    QString position;
    std::optional<QString> workspaceId;
    std::optional<QString> orgId;
    template <class F>
    static void fields(F& f)
    {
        f("id", &Status::id);
        f("name", &Status::name);
        f("color", &Status::color);
        f("category", &Status::category);
        f("position", &Status::position);
        f("workspaceId", &Status::workspaceId);
        f("orgId", &Status::orgId);
    }
};

struct Response {
    bool ok = false;
    QString orgId;
    bool available = false;
    QList<Status> statuses;
    // QHash keeps no order, so the counts must be looked up by key and not read in sequence.
    QHash<QString, int> counts;
    int cancelled = 0;
    bool canEdit = false;
    template <class F>
    static void fields(F& f)
    {
        f("ok", &Response::ok);
        f("orgId", &Response::orgId);
        f("available", &Response::available);
        f("statuses", &Response::statuses);
        f("counts", &Response::counts);
        f("cancelled", &Response::cancelled);
        f("canEdit", &Response::canEdit);
    }
};

// The statuses page of the answer, statuses in the shared order.
OrgSettingsStatusesPage page(const Response& answer);

} // namespace MobileV1::StatusesSettings
