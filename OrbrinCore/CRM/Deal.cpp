/*
 * Decides whether a deal's follow-up is late and whether a search finds it, and hashes the same
 * fields that the defaulted equality compares.
 */
#include "OrbrinCore/CRM/Deal.h"

#include "OrbrinCore/Base/Text.h"

bool Deal::isFollowUpOverdue(const CalendarDay& today) const
{
    return isOpen() && nextStepOn && *nextStepOn < today;
}

bool Deal::matches(const QString& query) const
{
    const QString q = Text::trimmed(query);
    if (q.isEmpty())
        return true;
    // The pointers lead to optionals: one star gives the optional, two its text. An absent field
    // is skipped; the title is no optional and is tested after the loop.
    for (const auto* field : {&company, &workspaceName, &nextStep, &ownerName})
        if (*field && Text::containsFolded(**field, q))
            return true;
    return Text::containsFolded(title, q);
}

size_t qHash(const Deal& d, size_t seed)
{
    // This result seeds the second call, so the hash covers both groups.
    seed = Hashing::values(seed, d.id, d.title, d.company, d.companyId, d.companyStatus, d.renewal, d.billing,
                           d.monthlyAmount, d.termMonths, d.stage, d.stageChangedAt, d.value, d.currency, d.probability);
    return Hashing::values(seed, d.expectedCloseOn, d.effortHours, d.nextStep, d.nextStepOn, d.lostReason,
                           d.lossCategory, d.position, d.closedAt, d.closedOn, d.createdAt, d.ownerId, d.ownerName,
                           d.workspaceId, d.workspaceName, d.project);
}
