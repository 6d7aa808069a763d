#pragma once

#include "OrbrinCore/Base/CalendarDay.h"
#include "OrbrinCore/Base/Hashing.h"
#include "OrbrinCore/CRM/CRMEnums.h"

#include <QString>

#include <optional>

// A touch about to be logged against a company.
struct TouchDraft {
    TouchKind kind = TouchKind::note;
    QString body;
    std::optional<QString> contactId;
    CalendarDay happenedOn;

    // The trimmed body has 1 to 5,000 characters.
    bool isValid() const;
    QString trimmedBody() const;

    bool operator==(const TouchDraft&) const = default;
};

inline size_t qHash(const TouchDraft& t, size_t seed = 0)
{
    return Hashing::values(seed, t.kind, t.body, t.contactId, t.happenedOn);
}
