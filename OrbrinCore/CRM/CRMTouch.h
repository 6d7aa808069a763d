#pragma once

#include "OrbrinCore/Base/Hashing.h"
#include "OrbrinCore/CRM/CRMEnums.h"

#include <QString>

#include <optional>

// One logged note, call, meeting or e-mail.
struct CRMTouch {
    QString id;
    TouchKind kind = TouchKind::note;
    QString body;
    Instant happenedAt;
    std::optional<QString> contactName;
    std::optional<QString> authorName;
    std::optional<QString> authorId;

    // An e-mail's first body line without surrounding spaces and tabs; none
    // for other kinds and for a blank first line.
    std::optional<QString> subject() const;

    bool operator==(const CRMTouch&) const = default;
};

inline size_t qHash(const CRMTouch& t, size_t seed = 0)
{
    return Hashing::values(seed, t.id, t.kind, t.body, t.happenedAt, t.contactName, t.authorName, t.authorId);
}
