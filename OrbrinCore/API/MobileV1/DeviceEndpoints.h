/*
 * Declares five independent exchanges, each a struct with its path, its repeat policy and its
 * Request and Response types. The fields() templates map members to JSON keys, and the enumTexts()
 * overloads map enumerators to their wire texts. RemoveDevice reuses the Platform of
 * RegisterDevice, so both send the same texts. The two token requests take their rules from
 * DeviceEndpoints.cpp, while the other requests declare none.
 */
#pragma once

// Endpoints that serve the application rather than a page: registering and
// removing this installation's push token, the billing address of an
// organisation, the demo start and the registration probe.

#include "OrbrinCore/API/MobileRule.h"
#include "OrbrinCore/API/MobileV1/Done.h"
#include "OrbrinCore/API/MobileV1/RecordHashing.h"
#include "OrbrinCore/API/MobileV1/WireEnums.h"
#include "OrbrinCore/JSON/JSONCodec.h"

#include <QString>

#include <array>
#include <optional>

namespace MobileV1 {

struct RegisterDevice {
    static constexpr const char* path = "devices";
    static constexpr bool retryable = false;

    enum class Platform { ios, macos, android, windows };
    // A friend defined inside the class is found only through its argument's type, so the unnamed
    // parameter serves to pick the overload and its value is unused. A new enumerator needs its
    // own entry here; std::to_array takes the array size from the list.
    friend constexpr auto enumTexts(Platform)
    {
        return std::to_array<EnumEntry<Platform>>({
            {Platform::ios, "ios"},
            {Platform::macos, "macos"},
            {Platform::android, "android"},
            {Platform::windows, "windows"},
        });
    }

    enum class Environment { sandbox, production };
    // Can share its name with the overload above because the parameter type differs.
    friend constexpr auto enumTexts(Environment)
    {
        return std::to_array<EnumEntry<Environment>>(
            {{Environment::sandbox, "sandbox"}, {Environment::production, "production"}});
    }

    struct Request {
        // The push token's bytes as lowercase hexadecimal.
        QString token;
        // Has no unset state: the braces give value 0, which is ios, so a caller that forgets to
        // set it registers as ios.
        Platform platform {};
        // Unlike platform, this can be left unset, which stays distinct from sandbox, the
        // enumerator of value 0.
        std::optional<Environment> environment;

        static const MobileRules& rules();

        template <class F>
        static void fields(F& f)
        {
            f("token", &Request::token);
            f("platform", &Request::platform);
            f("environment", &Request::environment);
        }
        bool operator==(const Request&) const = default;
    };

    struct Response {
        bool ok = false;
        // Separate from ok, and both start false, so a default-constructed response never looks
        // like a completed registration.
        bool registered = false;

        template <class F>
        static void fields(F& f)
        {
            f("ok", &Response::ok);
            f("registered", &Response::registered);
        }
        bool operator==(const Response&) const = default;
    };
};

struct RemoveDevice {
    static constexpr const char* path = "devices/remove";
    static constexpr bool retryable = false;

    using Platform = RegisterDevice::Platform;

    struct Request {
        QString token;
        // Optional here though required when registering, so a removal can be described by its
        // token alone.
        std::optional<Platform> platform;

        static const MobileRules& rules();

        template <class F>
        static void fields(F& f)
        {
            f("token", &Request::token);
            f("platform", &Request::platform);
        }
        bool operator==(const Request&) const = default;
    };

    using Response = Done;
};

struct BillingLink {
    static constexpr const char* path = "billing-link";
    // Repeatable after a 429, as are the registration probe and the CRM page reads; the device
    // calls and the demo start are not.
    static constexpr bool retryable = true;

    struct Request {
        QString orgId;
        // The company, the project and both ends of the period are independent optionals, so the
        // type also allows a period with only one end set.
        std::optional<QString> companyId;
        std::optional<QString> projectId;
        // First and last day of the period as "YYYY-MM-DD".
        std::optional<QString> from;
        std::optional<QString> to;

        template <class F>
        static void fields(F& f)
        {
            f("orgId", &Request::orgId);
            f("companyId", &Request::companyId);
            f("projectId", &Request::projectId);
            f("from", &Request::from);
            f("to", &Request::to);
        }
        bool operator==(const Request&) const = default;
    };

    struct Response {
        bool ok = false;
        // May be empty whatever ok says, so check it before opening the address.
        std::optional<QString> url;

        template <class F>
        static void fields(F& f)
        {
            f("ok", &Response::ok);
            f("url", &Response::url);
        }
        bool operator==(const Response&) const = default;
    };
};

struct StartDemo {
    static constexpr const char* path = "demo";
    // Not repeated after a 429, so a caller that still wants a demo has to send a new request
    // itself.
    static constexpr bool retryable = false;

    using Locale = Wire::Language;

    struct Request {
        std::optional<Locale> locale;

        template <class F>
        static void fields(F& f)
        {
            f("locale", &Request::locale);
        }
        bool operator==(const Request&) const = default;
    };

    struct Response {
        bool ok = false;
        QString email;
        // The one-time token hash the sign-in verifies the demo account with.
        QString tokenHash;
        // Kept as text and possibly missing, so a caller must handle a token hash without a stated
        // expiry.
        std::optional<QString> expiresAt;

        template <class F>
        static void fields(F& f)
        {
            f("ok", &Response::ok);
            f("email", &Response::email);
            f("tokenHash", &Response::tokenHash);
            f("expiresAt", &Response::expiresAt);
        }
        bool operator==(const Response&) const = default;
    };
};

struct Registration {
    static constexpr const char* path = "registration";
    static constexpr bool retryable = true;

    // Encodes as the empty object.
    struct Request {
        template <class F>
        static void fields(F&)
        {
        }
        // With no members to compare, two requests are always equal.
        bool operator==(const Request&) const = default;
    };

    struct Response {
        bool ok = false;
        // False is also the default, so read it together with ok: only with ok true does it say
        // that registration is closed.
        bool open = false;

        template <class F>
        static void fields(F& f)
        {
            f("ok", &Response::ok);
            f("open", &Response::open);
        }
        bool operator==(const Response&) const = default;
    };
};

} // namespace MobileV1
