/*
 * Plain values that carry a deal together with its people, proposals and history. Each type pairs
 * a defaulted equality with a hash over the same fields, so a field added to one belongs in its
 * hash too.
 */
#pragma once

#include "OrbrinCore/Base/Hashing.h"
#include "OrbrinCore/CRM/CRMContact.h"
#include "OrbrinCore/CRM/CRMHistoryEntry.h"
#include "OrbrinCore/CRM/Deal.h"

#include <QList>
#include <QString>

#include <optional>

// A proposal as listed on a deal.
struct DealProposal {
    QString id;
    QString title;
    ProposalStatus status = ProposalStatus::sent;
    std::optional<Instant> sentAt;

    bool operator==(const DealProposal&) const = default;
};

inline size_t qHash(const DealProposal& p, size_t seed = 0)
{
    return Hashing::values(seed, p.id, p.title, p.status, p.sentAt);
}

// The content of a deal's page and inspector.
struct DealDetail {
    Deal deal;
    std::optional<QString> companyName;
    QList<CRMContact> people;
    QList<DealProposal> proposals;
    QList<CRMHistoryEntry> history;

    // Lists compare in order: the same people in another order make an unequal detail.
    bool operator==(const DealDetail&) const = default;
};

inline size_t qHash(const DealDetail& d, size_t seed = 0)
{
    return Hashing::values(seed, d.deal, d.companyName, d.people, d.proposals, d.history);
}
