#pragma once

#include "OrbrinCore/Base/CalendarDay.h"
#include "OrbrinCore/Base/Hashing.h"
#include "OrbrinCore/JSON/EnumText.h"

#include <QString>
#include <QStringList>

#include <optional>

// A task linked to a company, a contact or a deal.
struct CRMLinkedTask {
    enum class Via { company, contact, deal };

    QString id;
    // The link row; unlinking names it.
    QString linkId;
    int seq = 0;
    QString title;
    QString status;
    std::optional<CalendarDay> dueOn;
    std::optional<Instant> completedAt;
    bool internalOnly = false;
    QString workspaceId;
    QString workspaceName;
    QStringList assignees;
    Via via = Via::company;

    // Status exactly "done" or "cancelled", or a completion time.
    bool isClosed() const
    {
        return status == QLatin1String("done") || status == QLatin1String("cancelled") || completedAt.has_value();
    }

    bool operator==(const CRMLinkedTask&) const = default;
};

constexpr auto enumTexts(CRMLinkedTask::Via)
{
    using V = CRMLinkedTask::Via;
    return std::to_array<EnumEntry<V>>({{V::company, "company"}, {V::contact, "contact"}, {V::deal, "deal"}});
}

inline size_t qHash(const CRMLinkedTask& t, size_t seed = 0)
{
    return Hashing::values(seed, t.id, t.linkId, t.seq, t.title, t.status, t.dueOn, t.completedAt, t.internalOnly,
                           t.workspaceId, t.workspaceName, t.assignees, t.via);
}
