/*
 * Defines the CRM's enumerations together with the text, default probability and color that go
 * with their values. Each enumTexts overload is picked by the type of its argument, whose value is
 * ignored, and returns a table of value and text. The deal form saves such texts and history ids
 * contain them, so changing one alters both.
 */
#pragma once

#include "OrbrinCore/JSON/EnumText.h"
#include "OrbrinCore/Tasks/LabelColor.h"

#include <array>

// The stages a deal passes through, in pipeline order.
enum class DealStage { lead, qualified, proposal, negotiation, won, lost };

constexpr auto enumTexts(DealStage)
{
    // std::to_array takes its length from the list, so a stage missing here is not reported by the
    // compiler; add new stages by hand.
    return std::to_array<EnumEntry<DealStage>>({
        {DealStage::lead, "lead"},
        {DealStage::qualified, "qualified"},
        {DealStage::proposal, "proposal"},
        {DealStage::negotiation, "negotiation"},
        {DealStage::won, "won"},
        {DealStage::lost, "lost"},
    });
}

// Lead to negotiation are open; won and lost are closed.
constexpr bool isOpen(DealStage stage)
{
    // Names the closed stages, so a newly added stage would count as open here.
    return stage != DealStage::won && stage != DealStage::lost;
}

// Has to agree with isOpen; a new open stage must be added here and the array size raised.
constexpr std::array<DealStage, 4> openDealStages {DealStage::lead, DealStage::qualified, DealStage::proposal,
                                                   DealStage::negotiation};

// The win probability in percent assumed for a deal without its own.
constexpr int defaultProbability(DealStage stage)
{
    // Without a default label the compiler can warn about an unhandled stage. The return after the
    // switch serves only values outside the enumerators.
    switch (stage) {
    case DealStage::lead: return 10;
    case DealStage::qualified: return 25;
    case DealStage::proposal: return 50;
    case DealStage::negotiation: return 75;
    case DealStage::won: return 100;
    case DealStage::lost: return 0;
    }
    return 0;
}

constexpr LabelColor color(DealStage stage)
{
    switch (stage) {
    case DealStage::lead: return LabelColor::gray;
    case DealStage::qualified: return LabelColor::blue;
    case DealStage::proposal: return LabelColor::violet;
    case DealStage::negotiation: return LabelColor::orange;
    case DealStage::won: return LabelColor::green;
    case DealStage::lost: return LabelColor::red;
    }
    return LabelColor::gray;
}

// Decides how CRMDealForm gets its total: from the typed value, or from the monthly amount times
// the term.
enum class DealBilling { oneOff, monthly };

constexpr auto enumTexts(DealBilling)
{
    return std::to_array<EnumEntry<DealBilling>>({{DealBilling::oneOff, "one_off"}, {DealBilling::monthly, "monthly"}});
}

enum class CompanyStatus { prospect, client, past };

constexpr auto enumTexts(CompanyStatus)
{
    return std::to_array<EnumEntry<CompanyStatus>>({
        {CompanyStatus::prospect, "prospect"},
        {CompanyStatus::client, "client"},
        {CompanyStatus::past, "past"},
    });
}

// The kinds of logged touches.
enum class TouchKind { note, call, meeting, email };

constexpr auto enumTexts(TouchKind)
{
    return std::to_array<EnumEntry<TouchKind>>({
        {TouchKind::note, "note"},
        {TouchKind::call, "call"},
        {TouchKind::meeting, "meeting"},
        {TouchKind::email, "email"},
    });
}

// Differs from CRMHistoryEntry::ProposalStep, which has viewed but no withdrawn.
enum class ProposalStatus { sent, approved, changesRequested, declined, withdrawn };

constexpr auto enumTexts(ProposalStatus)
{
    return std::to_array<EnumEntry<ProposalStatus>>({
        {ProposalStatus::sent, "sent"},
        {ProposalStatus::approved, "approved"},
        {ProposalStatus::changesRequested, "changes_requested"},
        {ProposalStatus::declined, "declined"},
        {ProposalStatus::withdrawn, "withdrawn"},
    });
}
