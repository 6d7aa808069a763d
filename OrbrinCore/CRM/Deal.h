#pragma once

#include "OrbrinCore/Base/CalendarDay.h"
#include "OrbrinCore/Base/Hashing.h"
#include "OrbrinCore/Base/Instant.h"
#include "OrbrinCore/CRM/CRMEnums.h"
#include "OrbrinCore/CRM/Money.h"

#include <QString>

#include <optional>

// One sales opportunity, identified by `id`.
struct Deal {
    QString id;
    QString title;
    std::optional<QString> company;
    std::optional<QString> companyId;
    std::optional<CompanyStatus> companyStatus;
    bool renewal = false;
    DealBilling billing = DealBilling::oneOff;
    std::optional<double> monthlyAmount;
    std::optional<int> termMonths;
    DealStage stage = DealStage::lead;
    std::optional<Instant> stageChangedAt;
    double value = 0;
    QString currency;
    std::optional<int> probability;
    std::optional<CalendarDay> expectedCloseOn;
    std::optional<double> effortHours;
    std::optional<QString> nextStep;
    std::optional<CalendarDay> nextStepOn;
    std::optional<QString> lostReason;
    // The raw text of a loss category.
    std::optional<QString> lossCategory;
    // The ordering key within the deal's stage.
    QString position;
    std::optional<Instant> closedAt;
    std::optional<CalendarDay> closedOn;
    std::optional<Instant> createdAt;
    std::optional<QString> ownerId;
    std::optional<QString> ownerName;
    std::optional<QString> workspaceId;
    std::optional<QString> workspaceName;
    std::optional<DealProject> project;

    bool isOpen() const { return ::isOpen(stage); }
    // The deal's own probability (even 0), else the stage's default.
    int winProbability() const { return probability.value_or(defaultProbability(stage)); }
    // An open deal whose next step lies strictly before the day.
    bool isFollowUpOverdue(const CalendarDay& today) const;
    // Billed monthly with a monthly amount (zero included).
    bool isRetainer() const { return billing == DealBilling::monthly && monthlyAmount.has_value(); }
    // The trimmed query in title, company, space, next step or owner, ignoring
    // case and diacritics; a blank query matches every deal.
    bool matches(const QString& query) const;

    bool operator==(const Deal&) const = default;
};

size_t qHash(const Deal& d, size_t seed = 0);
