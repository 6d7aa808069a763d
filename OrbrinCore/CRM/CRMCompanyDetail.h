#pragma once

#include "OrbrinCore/Base/Hashing.h"
#include "OrbrinCore/CRM/CRMContact.h"
#include "OrbrinCore/CRM/CRMHistoryEntry.h"
#include "OrbrinCore/CRM/CRMTouch.h"
#include "OrbrinCore/CRM/DealRef.h"
#include "OrbrinCore/CRM/Money.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

// The content of a company's page and inspector.
struct CRMCompanyDetail {
    QString id;
    QString name;
    CompanyStatus status = CompanyStatus::prospect;
    std::optional<QString> website;
    std::optional<QString> notes;
    std::optional<QString> ownerId;
    std::optional<QString> ownerName;
    std::optional<QString> ico;
    std::optional<QString> dic;
    std::optional<QString> address;
    std::optional<QString> clientOrgId;
    std::optional<QString> workspaceId;
    std::optional<Instant> createdAt;
    QList<CRMContact> contacts;
    QList<DealRef> deals;
    QList<CRMHistoryEntry> history;
    std::optional<CRMTouch> lastContact;

    QList<DealRef> openDeals() const;
    // The open deals' values per currency, largest first.
    QList<Money> openValue() const;
    // The open deal with the earliest next-step day (the first of equals).
    std::optional<DealRef> nextDeal() const;
    std::optional<QUrl> websiteURL() const;
    std::optional<QString> websiteLabel() const;

    bool operator==(const CRMCompanyDetail&) const = default;
};

size_t qHash(const CRMCompanyDetail& d, size_t seed = 0);

// The content of a person's page.
struct CRMContactDetail {
    CRMContact contact;
    QList<DealRef> deals;
    QList<CRMHistoryEntry> history;

    bool operator==(const CRMContactDetail&) const = default;
};

inline size_t qHash(const CRMContactDetail& d, size_t seed = 0)
{
    return Hashing::values(seed, d.contact, d.deals, d.history);
}
