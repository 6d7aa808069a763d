/*
 * Describes one sales hint for the inbox, with the stored texts of its kind and subject. make()
 * takes the values in the API's order and places them in the struct's order, and webPath() turns
 * the relative link into a path under an organisation's slug. The key alone names a signal, while
 * equality and hash cover the other fields as well.
 */
#pragma once

#include "OrbrinCore/Base/Hashing.h"
#include "OrbrinCore/JSON/EnumText.h"

#include <QString>

#include <optional>

enum class InboxSignalKind { closePassed, noStep, stalled, quiet, proposalUnopened, proposalExpiring, startProject };

constexpr auto enumTexts(InboxSignalKind)
{
    using K = InboxSignalKind;
    return std::to_array<EnumEntry<K>>({
        {K::closePassed, "close_passed"},
        {K::noStep, "no_step"},
        {K::stalled, "stalled"},
        {K::quiet, "quiet"},
        {K::proposalUnopened, "proposal_unopened"},
        {K::proposalExpiring, "proposal_expiring"},
        {K::startProject, "start_project"},
    });
}

enum class InboxSignalSubject { deal, company, proposal };

constexpr auto enumTexts(InboxSignalSubject)
{
    using S = InboxSignalSubject;
    return std::to_array<EnumEntry<S>>({{S::deal, "deal"}, {S::company, "company"}, {S::proposal, "proposal"}});
}

// A hint from the CRM that a deal, company or proposal needs attention.
// Identified by `key`.
struct InboxSalesSignal {
    InboxSignalKind kind = InboxSignalKind::closePassed;
    InboxSignalSubject subjectType = InboxSignalSubject::deal;
    QString subjectId;
    QString orgId;
    QString title;
    std::optional<QString> company;
    int days = 0;
    std::optional<QString> companyId;
    bool canRemind = false;
    QString orgName;
    // Relative to the organisation's root; may begin with "/".
    QString href;
    QString key;

    // In the order of the API's signal record.
    static InboxSalesSignal make(QString key, InboxSignalKind kind, InboxSignalSubject subjectType, QString subjectId,
                                 QString orgId, QString orgName, QString title, std::optional<QString> company, int days,
                                 std::optional<QString> companyId, bool canRemind, QString href)
    {
        // Aggregate initialisation follows the declaration order above, not the parameter order:
        // `key` comes in first but is stored last, and `orgName` moves behind `canRemind`. Many
        // neighbours are strings, so a swapped pair would still compile; change this list together
        // with the fields.
        return {kind,  subjectType, std::move(subjectId), std::move(orgId),   std::move(title), std::move(company), days,
                std::move(companyId), canRemind, std::move(orgName), std::move(href), std::move(key)};
    }

    const QString& id() const { return key; }
    // "/" + slug + "/" + href without its leading "/".
    QString webPath(const QString& orgSlug) const
    {
        qsizetype start = 0;
        // Skips every leading slash, not just one: "//deals/5" with the slug "acme" gives
        // "/acme/deals/5". An empty link gives "/acme/".
        while (start < href.size() && href[start] == QLatin1Char('/'))
            ++start;
        return QLatin1Char('/') + orgSlug + QLatin1Char('/') + href.mid(start);
    }

    // Two states of one signal, such as 3 and 4 days, are unequal although their key is the same.
    bool operator==(const InboxSalesSignal&) const = default;
};

inline size_t qHash(const InboxSalesSignal& s, size_t seed = 0)
{
    return Hashing::values(seed, s.kind, s.subjectType, s.subjectId, s.orgId, s.title, s.company, s.days, s.companyId,
                           s.canRemind, s.orgName, s.href, s.key);
}
