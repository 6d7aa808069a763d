/*
 * Describes the answers of two module-settings areas: the thresholds of a module page and the
 * pipeline's stages and sales target. Besides listing their keys in fields(), the records offer
 * small lookups: a threshold by enumerator, a stage as another enumeration, and the share of the
 * target won. All of them compute from the stored members and change nothing.
 */
#pragma once

#include "OrbrinCore/API/MobileV1/WireEnums.h"
#include "OrbrinCore/JSON/EnumText.h"
#include "OrbrinCore/JSON/JSONCodec.h"
#include "OrbrinCore/Settings/OrgSettingsThreshold.h"

#include <QList>
#include <QMap>
#include <QString>

#include <array>
#include <optional>

// Answer records of the module-settings endpoints.
namespace MobileV1 {

namespace ModulePage {

// A new threshold needs a member, a line in fields(), an enumerator in OrgSettingsThreshold and a
// case in operator[]; without that case the lookup returns 0.
struct Thresholds {
    int stalledDays = 0;
    int quietDays = 0;
    int healthQuietWatch = 0;
    int healthQuietRisk = 0;
    int overdueRisk = 0;
    int waitingRiskDays = 0;
    int burnSpent = 0;
    int burnAhead = 0;
    int renewalDays = 0;
    int proposalNudgeDays = 0;

    // The threshold of that name.
    int operator[](OrgSettingsThreshold threshold) const;

    template <class F>
    static void fields(F& f)
    {
        f("stalledDays", &Thresholds::stalledDays);
        f("quietDays", &Thresholds::quietDays);
        f("healthQuietWatch", &Thresholds::healthQuietWatch);
        f("healthQuietRisk", &Thresholds::healthQuietRisk);
        f("overdueRisk", &Thresholds::overdueRisk);
        f("waitingRiskDays", &Thresholds::waitingRiskDays);
        f("burnSpent", &Thresholds::burnSpent);
        f("burnAhead", &Thresholds::burnAhead);
        f("renewalDays", &Thresholds::renewalDays);
        f("proposalNudgeDays", &Thresholds::proposalNudgeDays);
    }
    bool operator==(const Thresholds&) const = default;
};

} // namespace ModulePage

namespace PipelineSettings {

using Stage = Wire::DealStage;

struct StageRow {
    Stage stage = Stage::lead;
    int count = 0;
    // QMap keeps its keys sorted, so iteration follows the key text and not the order of the
    // answer.
    QMap<QString, double> totals;

    // The deal stage of the same raw text, for a deal-stage enumeration with
    // a text table.
    template <class DealStage>
    std::optional<DealStage> dealStage() const
    {
        // The two enumerations meet through their text, not their numeric values, so their
        // enumerators may be declared in different orders.
        return EnumText::from<DealStage>(EnumText::raw(stage));
    }

    template <class F>
    static void fields(F& f)
    {
        f("stage", &StageRow::stage);
        f("count", &StageRow::count);
        f("totals", &StageRow::totals);
    }
    bool operator==(const StageRow&) const = default;
};

// A default target has amount 0, for which Response::share() gives no result instead of dividing
// by zero.
struct SalesTarget {
    double amount = 0;
    QString currency;
    template <class F>
    static void fields(F& f)
    {
        f("amount", &SalesTarget::amount);
        f("currency", &SalesTarget::currency);
    }
    bool operator==(const SalesTarget&) const = default;
};

// target and won may be missing independently, and share() needs both: a target of 200 with 50 won
// gives 0.25, while an unset won gives no share, not 0.
struct Response {
    bool ok = false;
    QString orgId;
    bool enabled = false;
    QList<StageRow> stages;
    std::optional<SalesTarget> target;
    std::optional<double> won;
    bool canEdit = false;

    // The share of the sales target won; none without a positive target.
    std::optional<double> share() const;

    template <class F>
    static void fields(F& f)
    {
        f("ok", &Response::ok);
        f("orgId", &Response::orgId);
        f("enabled", &Response::enabled);
        f("stages", &Response::stages);
        f("target", &Response::target);
        f("won", &Response::won);
        f("canEdit", &Response::canEdit);
    }
    bool operator==(const Response&) const = default;
};

} // namespace PipelineSettings

} // namespace MobileV1
