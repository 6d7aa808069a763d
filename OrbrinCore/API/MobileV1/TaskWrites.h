/*
 * Declares three write endpoints as structs without state of their own: each bundles a path, a
 * retryable flag, a Request and a Response, so sending code can be written against the struct type
 * alone. A Request lists its JSON keys in fields and its limits in rules, and the key texts in
 * both must agree for a limit to reach its field. Creating a task answers with a number, while the
 * other two answer with the shared Done.
 */
#pragma once

// Task writes: creating a task in a space, moving a task to another status
// and commenting on a task. None of them is repeated after a 429.

#include "OrbrinCore/API/MobileRule.h"
#include "OrbrinCore/API/MobileV1/Done.h"
#include "OrbrinCore/API/MobileV1/RecordHashing.h"
#include "OrbrinCore/JSON/JSONCodec.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>

namespace MobileV1 {

struct CreateTask {
    static constexpr const char* path = "tasks";
    // The request holds nothing that marks it as a repeat, so a second send would look just like a
    // wish for a second task.
    static constexpr bool retryable = false;

    struct Request {
        // The space the task is created in.
        QString workspaceId;
        QString title;
        std::optional<QString> description;
        // The due day as "YYYY-MM-DD".
        std::optional<QString> dueOn;
        // Unset differs from 0, which is the lowest number the rules allow.
        std::optional<qint64> priority;
        // An unset value and an empty list are different here; the rules cap the list at 20 ids.
        std::optional<QList<QString>> assigneeIds;
        std::optional<bool> internal;

        static const MobileRules& rules();

        template <class F>
        static void fields(F& f)
        {
            f("workspaceId", &Request::workspaceId);
            f("title", &Request::title);
            f("description", &Request::description);
            f("dueOn", &Request::dueOn);
            f("priority", &Request::priority);
            f("assigneeIds", &Request::assigneeIds);
            f("internal", &Request::internal);
        }
        // Compares member by member, so the same assignee ids in another order make the requests
        // unequal.
        bool operator==(const Request&) const = default;
    };

    struct Response {
        bool ok = false;
        // The number of the new task within its space.
        qint64 seq = 0;

        template <class F>
        static void fields(F& f)
        {
            f("ok", &Response::ok);
            f("seq", &Response::seq);
        }
        bool operator==(const Response&) const = default;
    };
};

struct SetTaskStatus {
    static constexpr const char* path = "tasks/status";
    static constexpr bool retryable = false;

    // Only statusId has a length rule, 1 to 64; the other two ids have none.
    struct Request {
        QString taskId;
        QString workspaceId;
        QString statusId;

        static const MobileRules& rules();

        template <class F>
        static void fields(F& f)
        {
            f("taskId", &Request::taskId);
            f("workspaceId", &Request::workspaceId);
            f("statusId", &Request::statusId);
        }
        bool operator==(const Request&) const = default;
    };

    using Response = Done;
};

struct AddTaskComment {
    static constexpr const char* path = "tasks/comments";
    static constexpr bool retryable = false;

    // The side a comment awaits a reply from.
    enum class AwaitReplyFrom { agency, client };
    // As a friend defined inside the struct, this is found through the type of its argument, so it
    // needs no qualified name when called with an AwaitReplyFrom.
    friend constexpr auto enumTexts(AwaitReplyFrom)
    {
        return std::to_array<EnumEntry<AwaitReplyFrom>>(
            {{AwaitReplyFrom::agency, "agency"}, {AwaitReplyFrom::client, "client"}});
    }

    struct Request {
        QString taskId;
        QString orgId;
        QString workspaceId;
        QString body;
        // A plain bool, unlike the optional internal of CreateTask, so it is false unless set.
        bool internal = false;
        std::optional<AwaitReplyFrom> awaitReplyFrom;
        // Has three states: unset, false and true.
        std::optional<bool> approval;

        static const MobileRules& rules();

        template <class F>
        static void fields(F& f)
        {
            f("taskId", &Request::taskId);
            f("orgId", &Request::orgId);
            f("workspaceId", &Request::workspaceId);
            f("body", &Request::body);
            f("internal", &Request::internal);
            f("awaitReplyFrom", &Request::awaitReplyFrom);
            f("approval", &Request::approval);
        }
        bool operator==(const Request&) const = default;
    };

    using Response = Done;
};

} // namespace MobileV1
