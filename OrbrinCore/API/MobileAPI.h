#pragma once

#include "OrbrinCore/API/MobileEndpoint.h"
#include "OrbrinCore/API/MobileV1/DeviceEndpoints.h"
#include "OrbrinCore/API/MobileV1/Done.h"
#include "OrbrinCore/Base/CalendarDay.h"
#include "OrbrinCore/Base/OrbrinException.h"
#include "OrbrinCore/JSON/JSONCodec.h"
#include "SupabaseClient/Cancellation.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>
#include <utility>

class QNetworkAccessManager;

namespace Supabase {
class Clock;
}

// The client of the system's own JSON API. Every ordinary call is a POST of
// JSON below "api/mobile/v1" with the session's bearer token; a call answered
// with 429 is repeated only where allowed, and HTTP failures map onto
// OrbrinError cases or MobileAPI::Failure. Every call takes a CancelToken: a
// cancelled call aborts its request or wait and throws Supabase::Cancelled.
class MobileAPI {
public:
    // An HTTP failure that no OrbrinError case covers.
    class Failure : public OrbrinException {
    public:
        Failure(int status, QString code);
        int status;
        QString code;
        bool operator==(const Failure& other) const { return status == other.status && code == other.code; }
    };

    // The answer of calls that carry nothing but success.
    using Done = MobileV1::Done;

    using Headers = QList<std::pair<QByteArray, QByteArray>>;

    struct HTTPRequest {
        QByteArray method;
        QUrl url;
        Headers headers;
        std::optional<QByteArray> body;
        std::chrono::milliseconds timeout {20000};
    };

    struct HTTPAnswer {
        int status = 0;
        Headers headers;
        QByteArray body;
        // The first value of a header, by case-insensitive name.
        std::optional<QByteArray> header(const QByteArray& name) const;
    };

    struct Timeouts {
        std::chrono::milliseconds request {20000};
        std::chrono::milliseconds download {120000};
        std::chrono::milliseconds demo {45000};
        std::chrono::milliseconds registration {10000};
    };

    // Gives the access token of the signed-in session; asked anew before every send.
    using TokenSource = std::function<QCoro::Task<QString>(Supabase::CancelToken)>;
    // Sends one request; fails with Supabase::NetworkError when no HTTP
    // answer came.
    using Transport = std::function<QCoro::Task<HTTPAnswer>(HTTPRequest, Supabase::CancelToken)>;
    // Waits between attempts; fails when the wait is cancelled.
    using Sleep = std::function<QCoro::Task<>(std::chrono::milliseconds, Supabase::CancelToken)>;

    MobileAPI(QUrl baseURL, TokenSource token, Transport transport, Sleep sleep);
    MobileAPI(QUrl baseURL, TokenSource token, Transport transport, Sleep sleep, Timeouts timeouts);

    // Requests through the manager, timed on the clock: cookies neither sent
    // nor stored, the request's own time-out enforced.
    static Transport networkTransport(QNetworkAccessManager* manager, Supabase::Clock* clock);
    static Sleep clockSleep(Supabase::Clock* clock);

    const QUrl& baseURL() const { return m_baseURL; }
    const TokenSource& token() const { return m_token; }
    const Transport& transport() const { return m_transport; }

    // The URL of an endpoint path below "api/mobile/v1".
    QUrl endpointURL(const QString& path) const;

    // The body bytes of a successful answer. An unset `retry` lets the
    // retryable path set decide.
    QCoro::Task<QByteArray> request(QString path, std::optional<QByteArray> body, std::optional<bool> retry,
                                    Supabase::CancelToken token = {}) const;

    template <class Body>
    QCoro::Task<QByteArray> requestWith(QString path, Body body, std::optional<bool> retry,
                                        Supabase::CancelToken token = {}) const
    {
        QByteArray encoded = sharedJSONEncoder().encode(body);
        co_return co_await request(std::move(path), std::move(encoded), retry, std::move(token));
    }

    template <class Answer, class Body>
    QCoro::Task<Answer> send(QString path, Body body, std::optional<bool> retry, Supabase::CancelToken token = {}) const
    {
        QByteArray encoded = sharedJSONEncoder().encode(body);
        const QByteArray bytes = co_await request(std::move(path), std::move(encoded), retry, std::move(token));
        co_return sharedJSONDecoder().decode<Answer>(bytes);
    }

    template <MobileEndpoint E>
    QCoro::Task<typename E::Response> call(typename E::Request request, Supabase::CancelToken token = {}) const
    {
        co_return co_await send<typename E::Response>(QString::fromLatin1(E::path), std::move(request),
                                                      std::optional<bool>(E::retryable), std::move(token));
    }

    // For a 2xx answer the bytes decoded as the answer type; otherwise the
    // failure of the status mapping is thrown.
    template <class Answer>
    static Answer decodeAnswer(const QByteArray& bytes, int status)
    {
        if (status >= 200 && status <= 299)
            return sharedJSONDecoder().decode<Answer>(bytes);
        throwForStatus(status, bytes);
    }

    // The failure of a non-2xx answer: OrbrinError for 400/401/403/404/422,
    // MobileAPI::Failure for the rest.
    [[noreturn]] static void throwForStatus(int status, const QByteArray& body);

    static std::optional<std::chrono::seconds> retryDelay(int status, const std::optional<QByteArray>& retryAfter,
                                                          int attempts, bool permission);

    // A safe file name from a Content-Disposition value, or none.
    static std::optional<QString> fileName(const std::optional<QString>& contentDisposition);

    // GETs the path and writes the body into a fresh temporary folder; yields
    // the file's path.
    QCoro::Task<QString> download(QString path, QString fallbackName, Supabase::CancelToken token = {}) const;

    // Prepares a demo account; sent without a session. The locale is English
    // only for the language code "en".
    QCoro::Task<MobileV1::StartDemo::Response> startDemo(QString language, Supabase::CancelToken token = {}) const;
    // Whether new accounts may register; sent without a session; never fails.
    QCoro::Task<bool> registrationOpen(Supabase::CancelToken token = {}) const;
    // The billing address of an organisation, or none when the answer has none.
    QCoro::Task<std::optional<QUrl>> billingURL(QString orgId, std::optional<QString> companyId,
                                                std::optional<QString> projectId, std::optional<CalendarDay> from,
                                                std::optional<CalendarDay> to, Supabase::CancelToken token = {}) const;

private:
    // A POST without a session, never repeated.
    QCoro::Task<HTTPAnswer> postSignedOut(QString path, QByteArray body, std::chrono::milliseconds timeout,
                                          Supabase::CancelToken token) const;

    QUrl m_baseURL;
    TokenSource m_token;
    Transport m_transport;
    Sleep m_sleep;
    Timeouts m_timeouts;
};
