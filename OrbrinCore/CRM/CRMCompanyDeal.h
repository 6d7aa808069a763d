#pragma once

#include "OrbrinCore/Base/CalendarDay.h"
#include "OrbrinCore/Base/Hashing.h"
#include "OrbrinCore/CRM/CRMEnums.h"
#include "OrbrinCore/CRM/Money.h"

#include <QString>

#include <optional>

// A deal as the company page lists it.
struct CRMCompanyDeal {
    QString id;
    QString title;
    DealStage stage = DealStage::lead;
    double value = 0;
    // The currency of `value` and `monthly`.
    QString currency;
    std::optional<QString> nextStep;
    std::optional<CalendarDay> nextStepOn;
    std::optional<Instant> closedAt;
    std::optional<CalendarDay> closedOn;
    std::optional<Instant> createdAt;
    std::optional<QString> ownerId;
    std::optional<CalendarDay> expectedCloseOn;
    // The monthly amount of a retainer; none for one-off deals.
    std::optional<double> monthly;
    std::optional<CalendarDay> endsOn;
    std::optional<CalendarDay> cancelledOn;
    std::optional<DealProject> project;

    bool operator==(const CRMCompanyDeal&) const = default;
};

inline size_t qHash(const CRMCompanyDeal& d, size_t seed = 0)
{
    seed = Hashing::values(seed, d.id, d.title, d.stage, d.value, d.currency, d.nextStep, d.nextStepOn, d.closedAt);
    return Hashing::values(seed, d.closedOn, d.createdAt, d.ownerId, d.expectedCloseOn, d.monthly, d.endsOn,
                           d.cancelledOn, d.project);
}

// A company offered in a choice list.
struct CRMCompanyOption {
    QString id;
    QString name;
    bool hasSpace = false;

    bool operator==(const CRMCompanyOption&) const = default;
};

inline size_t qHash(const CRMCompanyOption& o, size_t seed = 0)
{
    return Hashing::values(seed, o.id, o.name, o.hasSpace);
}

// A space in which a new linked task can be created.
struct CRMTaskSpace {
    QString id;
    QString name;
    QString orgId;
    bool client = false;

    bool operator==(const CRMTaskSpace&) const = default;
};

inline size_t qHash(const CRMTaskSpace& s, size_t seed = 0)
{
    return Hashing::values(seed, s.id, s.name, s.orgId, s.client);
}
