/*
 * Models the whole deals area, asked for with nothing but the organisation. Response puts the
 * plain deals beside figures worked out from deals: Forecast for the quarter, months, stages,
 * risks and delivery, and Retainers for the running contracts. Rows in those parts name a deal by
 * dealId instead of repeating it, so a reader has to find it in the deals list. Amounts are
 * doubles with their currency in the same record or in the one around it, and counts are whole
 * numbers. No figure is calculated here; the types only carry them.
 */
#pragma once

// The deals area of the CRM: every deal with its terms, the owners, the
// delivery capacity and sales target, the quarter's forecast and the
// retainers, and the organisation's companies, spaces, custom fields and
// saved views.

#include "OrbrinCore/API/MobileRule.h"
#include "OrbrinCore/API/MobileV1/CrmCompanies.h"
#include "OrbrinCore/API/MobileV1/CrmCompany.h"
#include "OrbrinCore/API/MobileV1/RecordHashing.h"
#include "OrbrinCore/API/MobileV1/WireEnums.h"
#include "OrbrinCore/JSON/JSONCodec.h"
#include "OrbrinCore/JSON/JSONValue.h"

#include <QList>
#include <QMap>
#include <QString>

#include <array>
#include <optional>

namespace MobileV1 {

// CrmDeal takes its Deal, DealProject, CompanyName and Space from here, while this struct takes
// records from CrmCompanies and CrmCompany. The dependency must stay one-way: if either of those
// came to need a type from here, the headers would include each other.
struct CrmDeals {
    static constexpr const char* path = "crm/deals";
    static constexpr bool retryable = true;

    using Stage = Wire::DealStage;
    using Level = Wire::DeliveryLevel;
    using Object = CrmCompanies::Object;

    enum class Billing { oneOff, monthly };
    // The text "one_off" differs from the enumerator's name, so a text made from the name would
    // not match.
    friend constexpr auto enumTexts(Billing)
    {
        return std::to_array<EnumEntry<Billing>>({{Billing::oneOff, "one_off"}, {Billing::monthly, "monthly"}});
    }

    enum class LossCategory { price, timing, competitor, noBudget, noResponse, scope, other };
    // Two of the seven texts, "no_budget" and "no_response", use an underscore where the
    // enumerator has a capital letter; the others equal the names.
    friend constexpr auto enumTexts(LossCategory)
    {
        return std::to_array<EnumEntry<LossCategory>>({
            {LossCategory::price, "price"},
            {LossCategory::timing, "timing"},
            {LossCategory::competitor, "competitor"},
            {LossCategory::noBudget, "no_budget"},
            {LossCategory::noResponse, "no_response"},
            {LossCategory::scope, "scope"},
            {LossCategory::other, "other"},
        });
    }

    // Why a deal is at risk; the raw texts are the case names.
    enum class Kind { late, noDate, quiet, early };
    friend constexpr auto enumTexts(Kind)
    {
        return std::to_array<EnumEntry<Kind>>(
            {{Kind::late, "late"}, {Kind::noDate, "noDate"}, {Kind::quiet, "quiet"}, {Kind::early, "early"}});
    }

    // Where a retainer stands.
    enum class State { active, upcoming, ended };
    // Selected by the type State, so it can live beside the overloads for Billing, LossCategory
    // and Kind under the same name.
    friend constexpr auto enumTexts(State)
    {
        return std::to_array<EnumEntry<State>>(
            {{State::active, "active"}, {State::upcoming, "upcoming"}, {State::ended, "ended"}});
    }

    using DealProject = CrmCompany::DealProject;
    using Owner = CrmCompanies::Owner;
    using FieldOption = CrmCompanies::FieldOption;
    using CustomField = CrmCompanies::CustomField;
    using SavedView = CrmCompanies::SavedView;
    using Amount = CrmCompanies::Amount;

    struct Request {
        // The only key, so a caller can't ask for part of the area: filtering by owner, stage or
        // saved view has to happen on the deals received.
        QString orgSlug;

        static const MobileRules& rules();

        template <class F>
        static void fields(F& f)
        {
            f("orgSlug", &Request::orgSlug);
        }
        bool operator==(const Request&) const = default;
    };

    struct Capacity {
        qint64 people = 0;
        // Counted in minutes, while Delivery counts in hours. Divide by 60 before comparing: 2400
        // minutes are 40 hours.
        double capacityMinutes = 0;
        double committedMinutes = 0;

        template <class F>
        static void fields(F& f)
        {
            f("people", &Capacity::people);
            f("capacityMinutes", &Capacity::capacityMinutes);
            f("committedMinutes", &Capacity::committedMinutes);
        }
        bool operator==(const Capacity&) const = default;
    };

    // Amount and currency are present or absent together, because Response holds the whole Target
    // in an optional.
    struct Target {
        double amount = 0;
        QString currency;

        template <class F>
        static void fields(F& f)
        {
            f("amount", &Target::amount);
            f("currency", &Target::currency);
        }
        bool operator==(const Target&) const = default;
    };

    struct Deal {
        QString id;
        QString title;
        // Name, id and status of the company are three separate optionals. The type doesn't force
        // them to come together, so having the name doesn't prove there is an id.
        std::optional<QString> company;
        std::optional<QString> companyId;
        std::optional<QString> companyStatus;
        bool renewal = false;
        // Defaults to Billing::oneOff, the first enumerator.
        Billing billing {};
        // Nothing ties this to billing: a monthly deal can lack the amount and a one-off deal can
        // hold one. Check both before working with it.
        std::optional<double> monthlyAmount;
        std::optional<double> includedHours;
        std::optional<qint64> termMonths;
        std::optional<QString> startsOn;
        std::optional<QString> endsOn;
        std::optional<QString> cancelledOn;
        Stage stage {};
        QString stageChangedAt;
        // Separate from stage, which holds the present position, and absent when no furthest stage
        // is given, so it can't stand in for stage.
        std::optional<Stage> furthestStage;
        double value = 0;
        QString currency;
        // A whole number where present, and an absent value isn't 0: reading it with value_or(0)
        // would turn an unknown chance into no chance.
        std::optional<qint64> probability;
        std::optional<QString> expectedCloseOn;
        std::optional<double> effortHours;
        std::optional<QString> nextStep;
        std::optional<QString> nextStepOn;
        std::optional<QString> lostReason;
        // Independent of lostReason, which is free text. Either can be present alone, so group by
        // this one and show the other.
        std::optional<LossCategory> lossCategory;
        // A string, so numeric comparison doesn't apply; sorting goes by characters.
        QString position;
        std::optional<QString> closedAt;
        QString createdAt;
        std::optional<QString> ownerId;
        std::optional<QString> ownerName;
        // The id, name and slug of a workspace are flat members here and not a nested Space, so
        // each one is tested on its own.
        std::optional<QString> workspaceId;
        std::optional<QString> workspaceName;
        std::optional<QString> workspaceSlug;
        std::optional<DealProject> project;
        // A QMap keeps its keys sorted, so two deals with the same entries are equal whatever the
        // order in which these were inserted.
        QMap<QString, JSONValue> custom;

        // The order here follows the declarations above, which makes it easy to check that no
        // member was left out. Equality reads the members and not this list, so a forgotten line
        // shows up as a value that a visitor can't carry over.
        template <class F>
        static void fields(F& f)
        {
            f("id", &Deal::id);
            f("title", &Deal::title);
            f("company", &Deal::company);
            f("companyId", &Deal::companyId);
            f("companyStatus", &Deal::companyStatus);
            f("renewal", &Deal::renewal);
            f("billing", &Deal::billing);
            f("monthlyAmount", &Deal::monthlyAmount);
            f("includedHours", &Deal::includedHours);
            f("termMonths", &Deal::termMonths);
            f("startsOn", &Deal::startsOn);
            f("endsOn", &Deal::endsOn);
            f("cancelledOn", &Deal::cancelledOn);
            f("stage", &Deal::stage);
            f("stageChangedAt", &Deal::stageChangedAt);
            f("furthestStage", &Deal::furthestStage);
            f("value", &Deal::value);
            f("currency", &Deal::currency);
            f("probability", &Deal::probability);
            f("expectedCloseOn", &Deal::expectedCloseOn);
            f("effortHours", &Deal::effortHours);
            f("nextStep", &Deal::nextStep);
            f("nextStepOn", &Deal::nextStepOn);
            f("lostReason", &Deal::lostReason);
            f("lossCategory", &Deal::lossCategory);
            f("position", &Deal::position);
            f("closedAt", &Deal::closedAt);
            f("createdAt", &Deal::createdAt);
            f("ownerId", &Deal::ownerId);
            f("ownerName", &Deal::ownerName);
            f("workspaceId", &Deal::workspaceId);
            f("workspaceName", &Deal::workspaceName);
            f("workspaceSlug", &Deal::workspaceSlug);
            f("project", &Deal::project);
            f("custom", &Deal::custom);
        }
        bool operator==(const Deal&) const = default;
    };

    struct CompanyName {
        QString id;
        QString name;
        // Tells only that a space exists, not which one; there is no space id in this record.
        bool hasSpace = false;

        template <class F>
        static void fields(F& f)
        {
            f("id", &CompanyName::id);
            f("name", &CompanyName::name);
            f("hasSpace", &CompanyName::hasSpace);
        }
        bool operator==(const CompanyName&) const = default;
    };

    struct Space {
        QString id;
        QString name;

        template <class F>
        static void fields(F& f)
        {
            f("id", &Space::id);
            f("name", &Space::name);
        }
        bool operator==(const Space&) const = default;
    };

    // All sums of the quarter are in its one currency. Deals in other currencies can't be added to
    // them without a conversion, which these types don't offer.
    struct Quarter {
        QString currency;
        QString label;
        QString start;
        QString end;
        qint64 daysLeft = 0;
        // A count of deals, not money, although it stands among the sums; being a qint64, it
        // divides as an integer unless converted, so 1 / 2 gives 0.
        qint64 openInCurrency = 0;
        qint64 wonCount = 0;
        double wonSum = 0;
        double weighted = 0;
        double openTotal = 0;
        double weightedInQuarter = 0;
        // Both goals can be absent, and that isn't a goal of 0. Before working out progress, test
        // for a value and for zero: dividing wonSum by 0.0 gives infinity or NaN.
        std::optional<double> goal;
        std::optional<double> quarterGoal;
        double estimate = 0;

        template <class F>
        static void fields(F& f)
        {
            f("currency", &Quarter::currency);
            f("label", &Quarter::label);
            f("start", &Quarter::start);
            f("end", &Quarter::end);
            f("daysLeft", &Quarter::daysLeft);
            f("openInCurrency", &Quarter::openInCurrency);
            f("wonCount", &Quarter::wonCount);
            f("wonSum", &Quarter::wonSum);
            f("weighted", &Quarter::weighted);
            f("openTotal", &Quarter::openTotal);
            f("weightedInQuarter", &Quarter::weightedInQuarter);
            f("goal", &Quarter::goal);
            f("quarterGoal", &Quarter::quarterGoal);
            f("estimate", &Quarter::estimate);
        }
        bool operator==(const Quarter&) const = default;
    };

    struct Month {
        // Text and not a date type, so it has to be parsed before any date arithmetic.
        QString month;
        double won = 0;
        double forecast = 0;

        template <class F>
        static void fields(F& f)
        {
            f("month", &Month::month);
            f("won", &Month::won);
            f("forecast", &Month::forecast);
        }
        bool operator==(const Month&) const = default;
    };

    // Has no currency member, so its two sums can't be read without the one given by the Quarter
    // beside it in Forecast.
    struct StageRow {
        Stage stage {};
        double total = 0;
        double weighted = 0;

        template <class F>
        static void fields(F& f)
        {
            f("stage", &StageRow::stage);
            f("total", &StageRow::total);
            f("weighted", &StageRow::weighted);
        }
        bool operator==(const StageRow&) const = default;
    };

    struct Risk {
        QString dealId;
        // This is the risk kind declared in CrmDeals, so Kind {} is late here and not the email of
        // the timeline kind.
        Kind kind {};
        // Days and date can each be absent, and the type doesn't say which kind has which, so test
        // them even after switching on kind.
        std::optional<qint64> days;
        std::optional<QString> date;

        template <class F>
        static void fields(F& f)
        {
            f("dealId", &Risk::dealId);
            f("kind", &Risk::kind);
            f("days", &Risk::days);
            f("date", &Risk::date);
        }
        bool operator==(const Risk&) const = default;
    };

    struct Delivery {
        double freeHours = 0;
        double capacityHours = 0;
        double committedHours = 0;
        double likelyHours = 0;
        double allHours = 0;
        qint64 deals = 0;
        // Deals without an estimate are counted apart from the hours. With 5 deals and 2
        // unestimated, the hour figures may say less about the load than they seem to, so show
        // this number with them.
        qint64 unestimated = 0;
        Level level {};

        template <class F>
        static void fields(F& f)
        {
            f("freeHours", &Delivery::freeHours);
            f("capacityHours", &Delivery::capacityHours);
            f("committedHours", &Delivery::committedHours);
            f("likelyHours", &Delivery::likelyHours);
            f("allHours", &Delivery::allHours);
            f("deals", &Delivery::deals);
            f("unestimated", &Delivery::unestimated);
            f("level", &Delivery::level);
        }
        bool operator==(const Delivery&) const = default;
    };

    struct Forecast {
        Quarter quarter;
        QList<Month> months;
        QList<StageRow> byStage;
        QList<Amount> others;
        QList<Risk> risks;
        // Absent as a whole when there is no delivery outlook, which differs from a Delivery with
        // 0 free hours.
        std::optional<Delivery> delivery;

        template <class F>
        static void fields(F& f)
        {
            f("quarter", &Forecast::quarter);
            f("months", &Forecast::months);
            f("byStage", &Forecast::byStage);
            f("others", &Forecast::others);
            f("risks", &Forecast::risks);
            f("delivery", &Forecast::delivery);
        }
        bool operator==(const Forecast&) const = default;
    };

    struct RetainerRow {
        QString dealId;
        State state {};
        // Absent isn't 0 days, which would mean that the retainer ends today.
        std::optional<qint64> daysLeft;

        template <class F>
        static void fields(F& f)
        {
            f("dealId", &RetainerRow::dealId);
            f("state", &RetainerRow::state);
            f("daysLeft", &RetainerRow::daysLeft);
        }
        bool operator==(const RetainerRow&) const = default;
    };

    // One currency applies to the money in this record. Retainers::mrr carries Amount entries
    // instead, each with a currency of its own.
    struct RetainerFigures {
        QString currency;
        double recurring = 0;
        double delta = 0;
        qint64 clients = 0;
        qint64 active = 0;
        qint64 ending = 0;
        double endingMonthly = 0;
        // Both minute totals are doubles, so their share needs no cast: 90 used of 120 included is
        // 0.75. With nothing included the divisor is 0, so test includedMinutes first.
        double usedMinutes = 0;
        double includedMinutes = 0;
        qint64 metered = 0;

        template <class F>
        static void fields(F& f)
        {
            f("currency", &RetainerFigures::currency);
            f("recurring", &RetainerFigures::recurring);
            f("delta", &RetainerFigures::delta);
            f("clients", &RetainerFigures::clients);
            f("active", &RetainerFigures::active);
            f("ending", &RetainerFigures::ending);
            f("endingMonthly", &RetainerFigures::endingMonthly);
            f("usedMinutes", &RetainerFigures::usedMinutes);
            f("includedMinutes", &RetainerFigures::includedMinutes);
            f("metered", &RetainerFigures::metered);
        }
        bool operator==(const RetainerFigures&) const = default;
    };

    struct Retainers {
        // Each row holds only a deal id, a state and the days left; title, company and terms have
        // to be looked up in Response::deals by that id.
        QList<RetainerRow> rows;
        RetainerFigures figures;
        QList<Amount> mrr;

        template <class F>
        static void fields(F& f)
        {
            f("rows", &Retainers::rows);
            f("figures", &Retainers::figures);
            f("mrr", &Retainers::mrr);
        }
        bool operator==(const Retainers&) const = default;
    };

    struct Response {
        bool ok = false;
        QString orgId;
        QString today;
        QString until;
        // Capacity and target are each optional, so a view of either has to cope with an
        // organisation that has none.
        std::optional<Capacity> capacity;
        std::optional<Target> target;
        qint64 renewalDays = 0;
        QList<Deal> deals;
        QList<Owner> owners;
        QList<CompanyName> companies;
        QList<Space> spaces;
        // For a key that isn't there value() gives 0.0, which hides the difference from a real 0;
        // use contains() to tell them apart. Operator [] on a non-const map would insert the key
        // and so change equality.
        QMap<QString, double> retainerMinutes;
        Forecast forecast;
        Retainers retainers;
        QList<CustomField> fields_; // "fields"
        QList<SavedView> views;

        // Deals and everything that refers to them by id arrive under sibling keys, so a visitor
        // that fills the members in this order has the deals before the forecast and the
        // retainers.
        template <class F>
        static void fields(F& f)
        {
            f("ok", &Response::ok);
            f("orgId", &Response::orgId);
            f("today", &Response::today);
            f("until", &Response::until);
            f("capacity", &Response::capacity);
            f("target", &Response::target);
            f("renewalDays", &Response::renewalDays);
            f("deals", &Response::deals);
            f("owners", &Response::owners);
            f("companies", &Response::companies);
            f("spaces", &Response::spaces);
            f("retainerMinutes", &Response::retainerMinutes);
            f("forecast", &Response::forecast);
            f("retainers", &Response::retainers);
            f("fields", &Response::fields_);
            f("views", &Response::views);
        }
        bool operator==(const Response&) const = default;
    };

};

} // namespace MobileV1
