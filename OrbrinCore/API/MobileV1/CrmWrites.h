#pragma once

// Small writes of the CRM and the inbox: moving and deleting a deal,
// reminding a client of a proposal, filing a received e-mail to a company and
// deleting a chat conversation. None of them is repeated after a 429.

#include "OrbrinCore/API/MobileRule.h"
#include "OrbrinCore/API/MobileV1/Done.h"
#include "OrbrinCore/API/MobileV1/RecordHashing.h"
#include "OrbrinCore/API/MobileV1/WireEnums.h"
#include "OrbrinCore/JSON/JSONCodec.h"

#include <QString>

#include <optional>

namespace MobileV1 {

struct MoveDeal {
    static constexpr const char* path = "crm/deals/move";
    static constexpr bool retryable = false;

    using Stage = Wire::DealStage;

    struct Request {
        QString dealId;
        Stage stage {};
        // Order keys of the deals that will stand just before and just after
        // the moved one; both keys are always written, null when absent.
        std::optional<QString> before;
        std::optional<QString> after;

        template <class F>
        static void fields(F& f)
        {
            f("dealId", &Request::dealId);
            f("stage", &Request::stage);
            f("before", &Request::before, JSONCodec::explicitNull);
            f("after", &Request::after, JSONCodec::explicitNull);
        }
        bool operator==(const Request&) const = default;
    };

    struct Response {
        bool ok = false;
        // The order key the server gave the deal in its new stage.
        QString position;

        template <class F>
        static void fields(F& f)
        {
            f("ok", &Response::ok);
            f("position", &Response::position);
        }
        bool operator==(const Response&) const = default;
    };
};

struct DeleteDeal {
    static constexpr const char* path = "crm/deals/delete";
    static constexpr bool retryable = false;

    struct Request {
        QString dealId;

        template <class F>
        static void fields(F& f)
        {
            f("dealId", &Request::dealId);
        }
        bool operator==(const Request&) const = default;
    };

    using Response = Done;
};

struct RemindProposal {
    static constexpr const char* path = "personal/remind-proposal";
    static constexpr bool retryable = false;

    using Locale = Wire::Language;

    struct Request {
        QString proposalId;
        std::optional<Locale> locale;

        template <class F>
        static void fields(F& f)
        {
            f("proposalId", &Request::proposalId);
            f("locale", &Request::locale);
        }
        bool operator==(const Request&) const = default;
    };

    struct Response {
        bool ok = false;
        bool emailed = false;
        std::optional<QString> link;

        template <class F>
        static void fields(F& f)
        {
            f("ok", &Response::ok);
            f("emailed", &Response::emailed);
            f("link", &Response::link);
        }
        bool operator==(const Response&) const = default;
    };
};

struct FileEmail {
    static constexpr const char* path = "personal/file-email";
    static constexpr bool retryable = false;

    struct Contact {
        QString name;
        QString email;

        static const MobileRules& rules();

        template <class F>
        static void fields(F& f)
        {
            f("name", &Contact::name);
            f("email", &Contact::email);
        }
        bool operator==(const Contact&) const = default;
    };

    struct Request {
        QString emailId;
        std::optional<QString> companyId;
        std::optional<QString> newCompany;
        std::optional<Contact> contact;

        static const MobileRules& rules();

        template <class F>
        static void fields(F& f)
        {
            f("emailId", &Request::emailId);
            f("companyId", &Request::companyId);
            f("newCompany", &Request::newCompany);
            f("contact", &Request::contact);
        }
        bool operator==(const Request&) const = default;
    };

    struct Response {
        bool ok = false;
        // The company the e-mail went to: the given one or the one created.
        QString companyId;

        template <class F>
        static void fields(F& f)
        {
            f("ok", &Response::ok);
            f("companyId", &Response::companyId);
        }
        bool operator==(const Response&) const = default;
    };
};

struct DeleteConversation {
    static constexpr const char* path = "personal/chat-delete";
    static constexpr bool retryable = false;

    struct Request {
        QString channelId;

        template <class F>
        static void fields(F& f)
        {
            f("channelId", &Request::channelId);
        }
        bool operator==(const Request&) const = default;
    };

    using Response = Done;
};

} // namespace MobileV1
