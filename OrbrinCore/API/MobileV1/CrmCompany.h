/*
 * Models the page of a single company, asked for by organisation and company id. In the answer
 * Company holds the firm with its contacts, deals, value, proposals and register data, while
 * Record holds the timeline with projects and collections. The types are declared from the leaves
 * upwards, because a member held by value or in an optional needs a complete type: Registry comes
 * before Registered, Registered before Company, Company before Response. A visitor takes the
 * opposite way, from Response::fields down. Every kind of timeline entry shares one flat record,
 * whose kind member tells the entries apart.
 */
#pragma once

// The company record page of the CRM: the company block with its contacts,
// deals, proposals, value and register data, the record block with the
// timeline, and the organisation-wide lists beside them. The company block
// and the timeline entry are also the wire forms of the deal and person pages.

#include "OrbrinCore/API/MobileRule.h"
#include "OrbrinCore/API/MobileV1/CrmCompanies.h"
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

// The aliased Owner, FieldOption, CustomField and Amount are the very types of CrmCompanies, so
// values pass between the two pages without conversion. Status is the status of a company and
// Status2 that of a proposal; check which one a member uses before comparing.
struct CrmCompany {
    static constexpr const char* path = "crm/company";
    static constexpr bool retryable = true;

    using Status = Wire::CompanyStatus;
    using Stage = Wire::DealStage;
    using Status2 = Wire::ProposalStatus;
    using Touch = Wire::ContactTouch;

    // What a timeline entry is about; the raw texts join words with a hyphen.
    enum class Kind {
        email,
        touch,
        event,
        dealOpened,
        dealWon,
        dealLost,
        dealMoved,
        proposalSent,
        proposalViewed,
        proposalAnswered,
        projectStarted,
        projectCompleted,
        taskCreated,
        taskDone,
        fieldChanged,
        contactAdded,
    };
    // The texts are written out instead of being derived from the names, so renaming an enumerator
    // leaves the wire form alone, while editing a string changes it. No single spelling rule fits
    // all CRM enums: this one has "deal-opened", while CrmDeals has "one_off" and "noDate".
    friend constexpr auto enumTexts(Kind)
    {
        // Sixteen enumerators and sixteen pairs. The array takes its length from this list and not
        // from the enum, so a kind added above without a pair here still compiles and simply has
        // no text.
        return std::to_array<EnumEntry<Kind>>({
            {Kind::email, "email"},
            {Kind::touch, "touch"},
            {Kind::event, "event"},
            {Kind::dealOpened, "deal-opened"},
            {Kind::dealWon, "deal-won"},
            {Kind::dealLost, "deal-lost"},
            {Kind::dealMoved, "deal-moved"},
            {Kind::proposalSent, "proposal-sent"},
            {Kind::proposalViewed, "proposal-viewed"},
            {Kind::proposalAnswered, "proposal-answered"},
            {Kind::projectStarted, "project-started"},
            {Kind::projectCompleted, "project-completed"},
            {Kind::taskCreated, "task-created"},
            {Kind::taskDone, "task-done"},
            {Kind::fieldChanged, "field-changed"},
            {Kind::contactAdded, "contact-added"},
        });
    }

    using Owner = CrmCompanies::Owner;
    using FieldOption = CrmCompanies::FieldOption;
    using CustomField = CrmCompanies::CustomField;
    using Amount = CrmCompanies::Amount;

    struct Request {
        QString orgSlug;
        // Not optional, so a request whose company was never set looks the same as one with an
        // empty id.
        QString companyId;

        // Static, so the rules belong to the request type and don't depend on the values a
        // particular request holds.
        static const MobileRules& rules();

        template <class F>
        static void fields(F& f)
        {
            f("orgSlug", &Request::orgSlug);
            f("companyId", &Request::companyId);
        }
        bool operator==(const Request&) const = default;
    };

    struct CompanySpace {
        QString name;
        QString href;

        template <class F>
        static void fields(F& f)
        {
            f("name", &CompanySpace::name);
            f("href", &CompanySpace::href);
        }
        bool operator==(const CompanySpace&) const = default;
    };

    // Carries no company id, because the Company whose list holds it supplies that. PersonRow in
    // the companies list stands outside any company and therefore brings the company's id and name
    // along.
    struct Contact {
        QString id;
        QString name;
        std::optional<QString> role;
        std::optional<QString> email;
        std::optional<QString> phone;
        bool hasAccount = false;
        QMap<QString, JSONValue> custom;

        template <class F>
        static void fields(F& f)
        {
            f("id", &Contact::id);
            f("name", &Contact::name);
            f("role", &Contact::role);
            f("email", &Contact::email);
            f("phone", &Contact::phone);
            f("hasAccount", &Contact::hasAccount);
            f("custom", &Contact::custom);
        }
        bool operator==(const Contact&) const = default;
    };

    // The monthly figure has no currency of its own; it is held by a CompanyDeal, which has one.
    // The two dates are independent of each other, so a retainer can have either, both or neither.
    struct Retainer {
        double monthly = 0;
        std::optional<QString> endsOn;
        std::optional<QString> cancelledOn;

        template <class F>
        static void fields(F& f)
        {
            f("monthly", &Retainer::monthly);
            f("endsOn", &Retainer::endsOn);
            f("cancelledOn", &Retainer::cancelledOn);
        }
        bool operator==(const Retainer&) const = default;
    };

    struct DealProject {
        QString id;
        QString name;
        QString href;

        template <class F>
        static void fields(F& f)
        {
            f("id", &DealProject::id);
            f("name", &DealProject::name);
            f("href", &DealProject::href);
        }
        bool operator==(const DealProject&) const = default;
    };

    // A separate type from CrmDeals::Deal, with no conversion between them. The retainer's dates
    // sit in a nested record here, while Deal has endsOn and cancelledOn as direct members, so a
    // change to the terms usually has to be considered in both.
    struct CompanyDeal {
        QString id;
        QString title;
        Stage stage {};
        double value = 0;
        QString currency;
        std::optional<QString> nextStep;
        std::optional<QString> nextStepOn;
        std::optional<QString> closedAt;
        std::optional<QString> ownerId;
        std::optional<QString> expectedCloseOn;
        // The optional covers the whole block: a deal without a retainer has no monthly figure at
        // all, which differs from a retainer with a monthly figure of 0.
        std::optional<Retainer> retainer;
        std::optional<DealProject> project;

        template <class F>
        static void fields(F& f)
        {
            f("id", &CompanyDeal::id);
            f("title", &CompanyDeal::title);
            f("stage", &CompanyDeal::stage);
            f("value", &CompanyDeal::value);
            f("currency", &CompanyDeal::currency);
            f("nextStep", &CompanyDeal::nextStep);
            f("nextStepOn", &CompanyDeal::nextStepOn);
            f("closedAt", &CompanyDeal::closedAt);
            f("ownerId", &CompanyDeal::ownerId);
            f("expectedCloseOn", &CompanyDeal::expectedCloseOn);
            f("retainer", &CompanyDeal::retainer);
            f("project", &CompanyDeal::project);
        }
        bool operator==(const CompanyDeal&) const = default;
    };

    struct CompanyValue {
        QList<Amount> wonTotal;
        // A plain list, so having no amounts can only be told by its being empty.
        // CompanyRow::wonThisYear is optional and can also be absent.
        QList<Amount> wonLastYear;
        std::optional<QString> clientSince;
        // These projects stay raw JSON, unlike the RecordProject entries in Record, so the two
        // lists can't be handled by the same typed code.
        QList<JSONValue> projects;

        template <class F>
        static void fields(F& f)
        {
            f("wonTotal", &CompanyValue::wonTotal);
            f("wonLastYear", &CompanyValue::wonLastYear);
            f("clientSince", &CompanyValue::clientSince);
            f("projects", &CompanyValue::projects);
        }
        bool operator==(const CompanyValue&) const = default;
    };

    struct CompanyProposal {
        QString id;
        QString dealId;
        // The title travels beside the deal's id, so a proposal can be shown without searching the
        // deals list. It is a second copy of the text and doesn't follow a title changed in a
        // CompanyDeal.
        QString dealTitle;
        QString title;
        Status2 status {};
        std::optional<QString> recipientName;
        std::optional<QString> recipientEmail;
        // Always has a string, while viewedAt and respondedAt can be absent, so a proposal that
        // was sent but not yet opened or answered needs no made-up dates.
        QString sentAt;
        std::optional<QString> viewedAt;
        std::optional<QString> respondedAt;
        std::optional<QString> respondedName;
        std::optional<QString> note;
        std::optional<QString> expiresOn;
        // The items are raw JSON and the currency stands once beside them, so a reader has to pair
        // each figure taken from an item with the currency of the proposal.
        QList<JSONValue> lineItems;
        QString currency;

        template <class F>
        static void fields(F& f)
        {
            f("id", &CompanyProposal::id);
            f("dealId", &CompanyProposal::dealId);
            f("dealTitle", &CompanyProposal::dealTitle);
            f("title", &CompanyProposal::title);
            f("status", &CompanyProposal::status);
            f("recipientName", &CompanyProposal::recipientName);
            f("recipientEmail", &CompanyProposal::recipientEmail);
            f("sentAt", &CompanyProposal::sentAt);
            f("viewedAt", &CompanyProposal::viewedAt);
            f("respondedAt", &CompanyProposal::respondedAt);
            f("respondedName", &CompanyProposal::respondedName);
            f("note", &CompanyProposal::note);
            f("expiresOn", &CompanyProposal::expiresOn);
            f("lineItems", &CompanyProposal::lineItems);
            f("currency", &CompanyProposal::currency);
        }
        bool operator==(const CompanyProposal&) const = default;
    };

    struct Registry {
        QString court;
        QString section;
        QString insert;

        template <class F>
        static void fields(F& f)
        {
            f("court", &Registry::court);
            f("section", &Registry::section);
            f("insert", &Registry::insert);
        }
        bool operator==(const Registry&) const = default;
    };

    struct Registered {
        // Kept apart from Company::name. The two can differ, so neither may be overwritten with
        // the other.
        QString name;
        std::optional<QString> ico;
        std::optional<QString> dic;
        std::optional<QString> address;
        std::optional<QString> legalForm;
        std::optional<QString> foundedOn;
        // Registry has three required strings, so the block is there with all of them or not there
        // at all. A part that isn't known inside a present block can only be an empty string.
        std::optional<Registry> registry;
        std::optional<QString> aresCheckedAt;

        template <class F>
        static void fields(F& f)
        {
            f("name", &Registered::name);
            f("ico", &Registered::ico);
            f("dic", &Registered::dic);
            f("address", &Registered::address);
            f("legalForm", &Registered::legalForm);
            f("foundedOn", &Registered::foundedOn);
            f("registry", &Registered::registry);
            f("aresCheckedAt", &Registered::aresCheckedAt);
        }
        bool operator==(const Registered&) const = default;
    };

    struct Company {
        QString id;
        QString name;
        Status status {};
        std::optional<QString> website;
        std::optional<QString> notes;
        std::optional<QString> ownerId;
        QString createdAt;
        // Test this before reading name or href; a company without a space has no CompanySpace,
        // not one with empty strings.
        std::optional<CompanySpace> space;
        std::optional<QString> clientOrgId;
        std::optional<QString> workspaceId;
        QList<Contact> contacts;
        QList<CompanyDeal> deals;
        std::optional<QString> lastTouchAt;
        std::optional<QString> lastContactAt;
        JSONValue health;
        // Held by value, so it exists for every company. One with no figures has empty lists and
        // no clientSince, and callers need no presence test before reading it.
        CompanyValue value;
        QList<CompanyProposal> proposals;
        QMap<QString, JSONValue> custom;
        Registered registered;

        // A nested record is passed as one key with a pointer to the whole of it. For "value" the
        // visitor gets a CompanyValue member and has to call CompanyValue::fields itself to reach
        // "wonTotal", which then lies inside "value" and not beside "id".
        template <class F>
        static void fields(F& f)
        {
            f("id", &Company::id);
            f("name", &Company::name);
            f("status", &Company::status);
            f("website", &Company::website);
            f("notes", &Company::notes);
            f("ownerId", &Company::ownerId);
            f("createdAt", &Company::createdAt);
            f("space", &Company::space);
            f("clientOrgId", &Company::clientOrgId);
            f("workspaceId", &Company::workspaceId);
            f("contacts", &Company::contacts);
            f("deals", &Company::deals);
            f("lastTouchAt", &Company::lastTouchAt);
            f("lastContactAt", &Company::lastContactAt);
            f("health", &Company::health);
            f("value", &Company::value);
            f("proposals", &Company::proposals);
            f("custom", &Company::custom);
            f("registered", &Company::registered);
        }
        bool operator==(const Company&) const = default;
    };

    // One flat record serves all kinds: only kind, id and at are plain members, and the rest can
    // be absent. The type doesn't tie a member to a kind, so code that switches on kind still has
    // to test each optional it reads.
    struct Entry {
        // Defaults to Kind::email, the first enumerator, so an entry whose kind was never set
        // passes for an email.
        Kind kind {};
        QString id;
        QString at;
        std::optional<QString> touchId;
        std::optional<QString> subject;
        std::optional<QString> excerpt;
        // Both sides of a change can hold JSON of any shape. The optional around it says only
        // whether there is a value, so an absent side and one that holds a default JSONValue are
        // unequal.
        std::optional<JSONValue> from;
        std::optional<JSONValue> to;
        std::optional<QString> authorId;
        // Not to be confused with Kind::touch, which is a kind of entry. This is a ContactTouch
        // value, and it can be absent even when the kind is touch.
        std::optional<Touch> touch;
        std::optional<QString> body;
        std::optional<QString> contactName;
        std::optional<QString> authorName;
        std::optional<QString> title;
        std::optional<QString> href;
        std::optional<QString> location;
        std::optional<QString> dealId;
        std::optional<QString> proposalId;
        std::optional<QString> person;
        std::optional<QString> answer;
        std::optional<QString> note;
        std::optional<QString> name;
        std::optional<QString> fieldId;
        std::optional<QString> byName;

        // Every key is offered for every entry whatever its kind, because the visitor gets member
        // pointers and not values. How an empty optional is treated, for instance by skipping its
        // key, is up to f.
        template <class F>
        static void fields(F& f)
        {
            f("kind", &Entry::kind);
            f("id", &Entry::id);
            f("at", &Entry::at);
            f("touchId", &Entry::touchId);
            f("subject", &Entry::subject);
            f("excerpt", &Entry::excerpt);
            f("from", &Entry::from);
            f("to", &Entry::to);
            f("authorId", &Entry::authorId);
            f("touch", &Entry::touch);
            f("body", &Entry::body);
            f("contactName", &Entry::contactName);
            f("authorName", &Entry::authorName);
            f("title", &Entry::title);
            f("href", &Entry::href);
            f("location", &Entry::location);
            f("dealId", &Entry::dealId);
            f("proposalId", &Entry::proposalId);
            f("person", &Entry::person);
            f("answer", &Entry::answer);
            f("note", &Entry::note);
            f("name", &Entry::name);
            f("fieldId", &Entry::fieldId);
            f("byName", &Entry::byName);
        }
        bool operator==(const Entry&) const = default;
    };

    struct RecordProject {
        QString id;
        QString name;
        // Free text, unlike the enum statuses of companies and proposals, so code that compares it
        // has to be ready for texts it doesn't know.
        QString status;
        QString href;
        std::optional<QString> dueOn;

        template <class F>
        static void fields(F& f)
        {
            f("id", &RecordProject::id);
            f("name", &RecordProject::name);
            f("status", &RecordProject::status);
            f("href", &RecordProject::href);
            f("dueOn", &RecordProject::dueOn);
        }
        bool operator==(const RecordProject&) const = default;
    };

    struct Collection {
        QString id;
        QString name;
        QString href;

        template <class F>
        static void fields(F& f)
        {
            f("id", &Collection::id);
            f("name", &Collection::name);
            f("href", &Collection::href);
        }
        bool operator==(const Collection&) const = default;
    };

    struct Record {
        // The list keeps the order it was given, and that order counts in equality: the same
        // entries in another order make an unequal Record.
        QList<Entry> entries;
        JSONValue summary;
        QList<RecordProject> projects;
        QList<Collection> collections;

        template <class F>
        static void fields(F& f)
        {
            f("entries", &Record::entries);
            f("summary", &Record::summary);
            f("projects", &Record::projects);
            f("collections", &Record::collections);
        }
        bool operator==(const Record&) const = default;
    };

    struct ProposalDoc {
        QString id;
        QString title;
        QString space;

        template <class F>
        static void fields(F& f)
        {
            f("id", &ProposalDoc::id);
            f("title", &ProposalDoc::title);
            f("space", &ProposalDoc::space);
        }
        bool operator==(const ProposalDoc&) const = default;
    };

    struct Service {
        QString id;
        QString name;
        std::optional<QString> unit;
        // Zero is also the default, so a service that costs nothing and one whose price was never
        // set look alike.
        double price = 0;
        double vat = 0;
        QString currency;

        template <class F>
        static void fields(F& f)
        {
            f("id", &Service::id);
            f("name", &Service::name);
            f("unit", &Service::unit);
            f("price", &Service::price);
            f("vat", &Service::vat);
            f("currency", &Service::currency);
        }
        bool operator==(const Service&) const = default;
    };

    struct ProjectHome {
        QString id;
        QString name;
        QString slug;
        bool client = false;

        template <class F>
        static void fields(F& f)
        {
            f("id", &ProjectHome::id);
            f("name", &ProjectHome::name);
            f("slug", &ProjectHome::slug);
            f("client", &ProjectHome::client);
        }
        bool operator==(const ProjectHome&) const = default;
    };

    // A typed record here, while the duplicates of the companies list are raw JSON. The reason is
    // plain text and can hold any wording.
    struct Duplicate {
        QString id;
        QString name;
        QString reason;

        template <class F>
        static void fields(F& f)
        {
            f("id", &Duplicate::id);
            f("name", &Duplicate::name);
            f("reason", &Duplicate::reason);
        }
        bool operator==(const Duplicate&) const = default;
    };

    struct Response {
        // Starts as false, so a Response that was created but never filled doesn't pass for a
        // successful one.
        bool ok = false;
        QString orgId;
        QString today;
        QString timeZone;
        // Held by value, so a default Response already contains a Company with an empty id; look
        // at ok before relying on it.
        Company company;
        Record record;
        // Profit and tasks are raw JSON, so a change in their shape doesn't show up as a compile
        // error in the code that reads them.
        JSONValue profit;
        JSONValue tasks;
        QList<CustomField> fields_; // "fields"
        QList<Owner> owners;
        QList<ProposalDoc> docs;
        QList<Service> services;
        QList<ProjectHome> projectHomes;
        QList<Duplicate> duplicates;

        // The company and the timeline are siblings on the wire: an entry is found under "record"
        // and then "entries", not under "company".
        template <class F>
        static void fields(F& f)
        {
            f("ok", &Response::ok);
            f("orgId", &Response::orgId);
            f("today", &Response::today);
            f("timeZone", &Response::timeZone);
            f("company", &Response::company);
            f("record", &Response::record);
            f("profit", &Response::profit);
            f("tasks", &Response::tasks);
            f("fields", &Response::fields_);
            f("owners", &Response::owners);
            f("docs", &Response::docs);
            f("services", &Response::services);
            f("projectHomes", &Response::projectHomes);
            f("duplicates", &Response::duplicates);
        }
        bool operator==(const Response&) const = default;
    };

};

} // namespace MobileV1
