/*
 * Works out a company page's figures from the deals it holds: the open ones, their value per
 * currency and the one due next. Nothing is cached, so each call walks the deals again and follows
 * a change to them.
 */
#include "OrbrinCore/CRM/CRMCompanyDetail.h"

#include "OrbrinCore/CRM/CRMLinks.h"
#include "OrbrinCore/CRM/DealCurrency.h"

#include <algorithm>

QList<DealRef> CRMCompanyDetail::openDeals() const
{
    QList<DealRef> out;
    for (const auto& deal : deals)
        if (deal.isOpen())
            out.push_back(deal);
    return out;
}

QList<Money> CRMCompanyDetail::openValue() const
{
    QList<Money> amounts;
    for (const auto& deal : openDeals())
        amounts.push_back({deal.currency, deal.value});
    QList<Money> sums = DealCurrency::totals(amounts);
    // Compares bare numbers without converting currencies, so 5000 CZK comes before 300 EUR.
    std::stable_sort(sums.begin(), sums.end(), [](const Money& a, const Money& b) { return a.value > b.value; });
    return sums;
}

std::optional<DealRef> CRMCompanyDetail::nextDeal() const
{
    std::optional<DealRef> best;
    // Only a strictly earlier day replaces the best, which keeps the first of equals; best is
    // taken only from deals with a day, so reading its day is valid.
    for (const auto& deal : deals)
        if (deal.isOpen() && deal.nextStepOn && (!best || *deal.nextStepOn < *best->nextStepOn))
            best = deal;
    return best;
}

std::optional<QUrl> CRMCompanyDetail::websiteURL() const
{
    return CRMLinks::website(website);
}

std::optional<QString> CRMCompanyDetail::websiteLabel() const
{
    return CRMLinks::bareWebsite(website);
}

size_t qHash(const CRMCompanyDetail& d, size_t seed)
{
    seed = Hashing::values(seed, d.id, d.name, d.status, d.website, d.notes, d.ownerId, d.ownerName, d.ico, d.dic);
    return Hashing::values(seed, d.address, d.clientOrgId, d.workspaceId, d.createdAt, d.contacts, d.deals, d.history,
                           d.lastContact);
}
