/*
 * Builds the deal page almost wholly from records of the other CRM pages; only Request and
 * Response are declared here. The deal itself has the pipeline's form from CrmDeals, while the
 * company and the timeline entries have the company page's form from CrmCompany. Because these are
 * aliases and not copies, a visitor walks the same fields functions on each page, and a changed
 * key changes all of them at once.
 */
#pragma once

// The deal record page of the CRM: the deal, its company, its timeline and
// tasks, and the lists the page offers beside them. Its records are the wire
// forms of the deals pipeline and of the company page.

#include "OrbrinCore/API/MobileV1/CrmCompanies.h"
#include "OrbrinCore/API/MobileV1/CrmCompany.h"
#include "OrbrinCore/API/MobileV1/CrmDeals.h"
#include "OrbrinCore/API/MobileRule.h"
#include "OrbrinCore/API/MobileV1/RecordHashing.h"
#include "OrbrinCore/API/MobileV1/WireEnums.h"
#include "OrbrinCore/JSON/JSONCodec.h"
#include "OrbrinCore/JSON/JSONValue.h"

#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace MobileV1 {

// Kind is the timeline kind of CrmCompany here, not the risk kind that CrmDeals also calls Kind.
// Deal and CompanyDeal are both in scope but differ: the first is the page's own deal, the second
// an entry in the deals of its company.
struct CrmDeal {
    static constexpr const char* path = "crm/deal";
    static constexpr bool retryable = true;

    using Billing = CrmDeals::Billing;
    using Stage = CrmDeals::Stage;
    using LossCategory = CrmDeals::LossCategory;
    using DealProject = CrmDeals::DealProject;
    using Deal = CrmDeals::Deal;

    using Status = CrmCompany::Status;
    using Status2 = CrmCompany::Status2;
    using CompanySpace = CrmCompany::CompanySpace;
    using Contact = CrmCompany::Contact;
    using CompanyDeal = CrmCompany::CompanyDeal;
    using Retainer = CrmCompany::Retainer;
    using CompanyValue = CrmCompany::CompanyValue;
    using Amount = CrmCompany::Amount;
    using CompanyProposal = CrmCompany::CompanyProposal;
    using Registered = CrmCompany::Registered;
    using Registry = CrmCompany::Registry;
    using Company = CrmCompany::Company;

    using Kind = CrmCompany::Kind;
    using Touch = CrmCompany::Touch;
    using Entry = CrmCompany::Entry;

    using Owner = CrmCompanies::Owner;
    using CompanyName = CrmDeals::CompanyName;
    using FieldOption = CrmCompanies::FieldOption;
    using CustomField = CrmCompanies::CustomField;
    using Space = CrmDeals::Space;

    struct Request {
        QString orgSlug;
        QString dealId;

        static const MobileRules& rules();

        template <class F>
        static void fields(F& f)
        {
            f("orgSlug", &Request::orgSlug);
            f("dealId", &Request::dealId);
        }
        bool operator==(const Request&) const = default;
    };

    struct Response {
        bool ok = false;
        QString orgId;
        QString today;
        QString timeZone;
        Deal deal;
        // Can be absent, as a deal doesn't need a company, so test it before use. On the company
        // page the same record is always there.
        std::optional<Company> company;
        // The entries come directly as a list, without the Record that wraps them on the company
        // page, so code shared by both pages should take the list.
        QList<Entry> entries;
        JSONValue tasks;
        QList<Owner> owners;
        // Short records with an id, a name and a space flag, not the full Company above.
        QList<CompanyName> companies;
        QList<CustomField> fields_; // "fields"
        QList<Space> dealSpaces;

        template <class F>
        static void fields(F& f)
        {
            f("ok", &Response::ok);
            f("orgId", &Response::orgId);
            f("today", &Response::today);
            f("timeZone", &Response::timeZone);
            f("deal", &Response::deal);
            f("company", &Response::company);
            f("entries", &Response::entries);
            f("tasks", &Response::tasks);
            f("owners", &Response::owners);
            f("companies", &Response::companies);
            f("fields", &Response::fields_);
            f("dealSpaces", &Response::dealSpaces);
        }
        bool operator==(const Response&) const = default;
    };

};

} // namespace MobileV1
