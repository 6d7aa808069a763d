/*
 * Answers two questions about proposals, the net total of a list row and a proposal's place in its
 * own history, and hashes the proposal types. The longer hashes run in two steps, the first result
 * being the seed of the second, so the fields of both steps count.
 */
#include "OrbrinCore/CRM/CRMProposal.h"

// None, not 0, sets a proposal without lines apart from one whose lines add up to zero.
std::optional<double> CRMProposalRow::netTotal() const
{
    if (lineItems.isEmpty())
        return std::nullopt;
    return CRMPricing::totals(lineItems).net;
}

size_t qHash(const CRMProposalRow& r, size_t seed)
{
    seed = Hashing::values(seed, r.id, r.dealId, r.dealTitle, r.title, r.status, r.recipientName, r.recipientEmail,
                           r.sentAt);
    return Hashing::values(seed, r.viewedAt, r.respondedAt, r.respondedName, r.note, r.expiresOn, r.lineItems,
                           r.currency);
}

// Compares ids and takes the first match; none when the history is empty or does not list this
// proposal.
std::optional<qsizetype> CRMProposalDetail::versionIndex() const
{
    for (qsizetype i = 0; i < versions.size(); ++i)
        if (versions[i].id == id)
            return i;
    return std::nullopt;
}

size_t qHash(const CRMProposalDetail::Version& v, size_t seed)
{
    return Hashing::values(seed, v.title, v.content, v.lineItems, v.currency, v.sentAt, v.note);
}

size_t qHash(const CRMProposalDetail::Step& s, size_t seed)
{
    return Hashing::values(seed, s.id, s.status, s.sentAt);
}

size_t qHash(const CRMProposalDetail& d, size_t seed)
{
    seed = Hashing::values(seed, d.id, d.status, d.dealId, d.dealTitle, d.companyId, d.company, d.companyIco,
                           d.companyDic, d.companyAddress, d.agency, d.title, d.content, d.lineItems);
    return Hashing::values(seed, d.currency, d.recipient, d.recipientEmail, d.sentAt, d.viewedAt, d.expiresOn,
                           d.respondedAt, d.respondedName, d.note, d.previous, d.sentBy, d.versions);
}
