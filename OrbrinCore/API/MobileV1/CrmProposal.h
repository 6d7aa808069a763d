/*
 * Models the crm/proposal exchange: a request with two identifiers goes out, and a Response
 * wrapping a single Proposal comes back. Proposal composes the smaller records declared above it,
 * as optionals where the part may be missing and as a list for the versions. Each record describes
 * its JSON keys through its own fields() template, so a new member must be added there as well or
 * a visitor will not see it. Body and price lines stay generic JSON values, which leaves their
 * inner shape to the code that reads them.
 */
#pragma once

// The proposal page of the CRM: one sent proposal with its answer, body and
// price lines, the version before it, its sender and all its versions.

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

struct CrmProposal {
    static constexpr const char* path = "crm/proposal";
    static constexpr bool retryable = true;

    using Status = Wire::ProposalStatus;

    struct Request {
        QString orgSlug;
        QString proposalId;

        // Defined in CrmRules.cpp, where this request shares one table with the other CRM page
        // reads; that table has no entry for proposalId.
        static const MobileRules& rules();

        template <class F>
        static void fields(F& f)
        {
            f("orgSlug", &Request::orgSlug);
            f("proposalId", &Request::proposalId);
        }
        bool operator==(const Request&) const = default;
    };

    // Each detail can be missing by itself, so a present CompanyDetails may still hold three empty
    // optionals.
    struct CompanyDetails {
        std::optional<QString> ico;
        std::optional<QString> dic;
        std::optional<QString> address;

        template <class F>
        static void fields(F& f)
        {
            f("ico", &CompanyDetails::ico);
            f("dic", &CompanyDetails::dic);
            f("address", &CompanyDetails::address);
        }
        bool operator==(const CompanyDetails&) const = default;
    };

    // Title, content, lineItems and currency have the same types as in Proposal, so the two
    // versions can be compared member by member, for example content with content.
    struct Previous {
        QString title;
        JSONValue content;
        // The list is typed but its elements are not, so a reader has to check each element's
        // shape before using it.
        QList<JSONValue> lineItems;
        QString currency;
        QString sentAt;
        std::optional<QString> note;

        template <class F>
        static void fields(F& f)
        {
            f("title", &Previous::title);
            f("content", &Previous::content);
            f("lineItems", &Previous::lineItems);
            f("currency", &Previous::currency);
            f("sentAt", &Previous::sentAt);
            f("note", &Previous::note);
        }
        bool operator==(const Previous&) const = default;
    };

    struct Sender {
        QString name;
        QString color;

        template <class F>
        static void fields(F& f)
        {
            f("name", &Sender::name);
            f("color", &Sender::color);
        }
        bool operator==(const Sender&) const = default;
    };

    struct Version {
        QString id;
        // Zeroed by the braces, so a default-constructed version holds the enumerator of value 0
        // and not a status that was received.
        Status status {};
        QString sentAt;

        template <class F>
        static void fields(F& f)
        {
            f("id", &Version::id);
            f("status", &Version::status);
            f("sentAt", &Version::sentAt);
        }
        bool operator==(const Version&) const = default;
    };

    // The nested records must be declared before this struct, because std::optional and by-value
    // members need complete types.
    struct Proposal {
        QString id;
        Status status {};
        QString dealId;
        // The types do not tie companyId, company and companyDetails together: one may be set
        // while another is empty, so test each before reading it.
        std::optional<QString> companyId;
        QString dealTitle;
        std::optional<QString> recipientEmail;
        std::optional<QString> viewedAt;
        QString agency;
        std::optional<QString> company;
        std::optional<CompanyDetails> companyDetails;
        QString title;
        JSONValue content;
        QList<JSONValue> lineItems;
        QString currency;
        std::optional<QString> recipient;
        QString sentAt;
        std::optional<QString> expiresOn;
        // Nothing here links the answer's time and name to status, so code that needs them must
        // test these optionals and not infer them from the status.
        std::optional<QString> respondedAt;
        std::optional<QString> respondedName;
        std::optional<QString> note;
        // Empty when there is no earlier version to show; dereferencing it unchecked is undefined
        // behaviour.
        std::optional<Previous> previous;
        std::optional<Sender> sentBy;
        QList<Version> versions;

        template <class F>
        static void fields(F& f)
        {
            f("id", &Proposal::id);
            f("status", &Proposal::status);
            f("dealId", &Proposal::dealId);
            f("companyId", &Proposal::companyId);
            f("dealTitle", &Proposal::dealTitle);
            f("recipientEmail", &Proposal::recipientEmail);
            f("viewedAt", &Proposal::viewedAt);
            f("agency", &Proposal::agency);
            f("company", &Proposal::company);
            f("companyDetails", &Proposal::companyDetails);
            f("title", &Proposal::title);
            f("content", &Proposal::content);
            f("lineItems", &Proposal::lineItems);
            f("currency", &Proposal::currency);
            f("recipient", &Proposal::recipient);
            f("sentAt", &Proposal::sentAt);
            f("expiresOn", &Proposal::expiresOn);
            f("respondedAt", &Proposal::respondedAt);
            f("respondedName", &Proposal::respondedName);
            f("note", &Proposal::note);
            f("previous", &Proposal::previous);
            f("sentBy", &Proposal::sentBy);
            f("versions", &Proposal::versions);
        }
        bool operator==(const Proposal&) const = default;
    };

    struct Response {
        bool ok = false;
        // Held by value, so a proposal object exists even when ok is false; its strings are then
        // empty unless something filled them.
        Proposal proposal;

        template <class F>
        static void fields(F& f)
        {
            f("ok", &Response::ok);
            f("proposal", &Response::proposal);
        }
        bool operator==(const Response&) const = default;
    };

};

} // namespace MobileV1
