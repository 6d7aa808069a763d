/*
 * Sends requests to the own API and turns each answer into bytes, a decoded value, a file or an
 * exception. Signed-in calls pass through request(), which fetches a token, sends, and either
 * waits and repeats after a 429 or hands the answer to throwForStatus(). Downloads and signed-out
 * calls go straight to the transport and are sent once. Token source, transport and sleep are
 * injected functions; the factories at the end build the last two from a network manager and a
 * clock.
 */
#include "OrbrinCore/API/MobileAPI.h"

#include "OrbrinCore/API/OrbrinError.h"
#include "SupabaseClient/Clock.h"
#include "SupabaseClient/Internal/Http.h"

#include <QDir>
#include <QSaveFile>
#include <QUuid>

namespace {

struct ErrorBody {
    std::optional<QString> error;
    template <class F>
    static void fields(F& f) { f("error", &ErrorBody::error); }
};

// The server's error code of an error body, or "http_" and the status.
QString errorCode(int status, const QByteArray& body)
{
    // A body that does not decode, or decodes without an error code, falls through to the made-up
    // code, such as "http_503" for status 503.
    try {
        if (auto code = sharedJSONDecoder().decode<ErrorBody>(body).error)
            return *code;
    } catch (const JSONCodec::DecodingError&) {
    }
    return QStringLiteral("http_") + QString::number(status);
}

// The result is a view into the caller's bytes and must not outlive them. A text of blanks alone
// ends up empty.
QByteArrayView trimmedSpacesAndTabs(QByteArrayView text)
{
    while (!text.isEmpty() && (text.front() == ' ' || text.front() == '\t'))
        text = text.sliced(1);
    while (!text.isEmpty() && (text.back() == ' ' || text.back() == '\t'))
        text.chop(1);
    return text;
}

} // namespace

// The base class is initialised first, so the message is formatted before code_ is moved into the
// member.
MobileAPI::Failure::Failure(int status_, QString code_)
    : OrbrinException(QStringLiteral("HTTP %1: %2").arg(status_).arg(code_))
    , status(status_)
    , code(std::move(code_))
{
}

std::optional<QByteArray> MobileAPI::HTTPAnswer::header(const QByteArray& name) const
{
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return std::nullopt;
}

// A separate constructor rather than a default argument, because the member initialisers of the
// nested Timeouts cannot be used until MobileAPI is complete.
MobileAPI::MobileAPI(QUrl baseURL, TokenSource token, Transport transport, Sleep sleep)
    : MobileAPI(std::move(baseURL), std::move(token), std::move(transport), std::move(sleep), Timeouts())
{
}

MobileAPI::MobileAPI(QUrl baseURL, TokenSource token, Transport transport, Sleep sleep, Timeouts timeouts)
    : m_baseURL(std::move(baseURL))
    , m_token(std::move(token))
    , m_transport(std::move(transport))
    , m_sleep(std::move(sleep))
    , m_timeouts(timeouts)
{
}

// Joins with exactly one slash when the base path lacks one: "/app" and "tasks/list" give
// "/app/api/mobile/v1/tasks/list". The base path is read in encoded form and set in tolerant mode,
// so its percent escapes are kept rather than encoded twice.
QUrl MobileAPI::endpointURL(const QString& path) const
{
    QUrl url = m_baseURL;
    QString base = url.path(QUrl::FullyEncoded);
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    url.setPath(base + QStringLiteral("api/mobile/v1/") + path, QUrl::TolerantMode);
    return url;
}

QCoro::Task<QByteArray> MobileAPI::request(QString path, std::optional<QByteArray> body, std::optional<bool> retry,
                                           Supabase::CancelToken cancel) const
{
    // An explicit choice wins over the path list. call() always passes its endpoint's own flag, so
    // the list matters only to callers that leave retry unset.
    const bool permission = retry.has_value() ? *retry : MobileV1::isReadPath(path);
    const QUrl url = endpointURL(path);
    int attempts = 0;
    for (;;) {
        // Built anew for each attempt because the transport takes the request by move. The body is
        // copied in for the same reason: a later attempt needs it again.
        HTTPRequest request;
        request.method = "POST";
        request.url = url;
        // Asked inside the loop, since the token of the last attempt may have expired during the
        // wait.
        const QString token = co_await m_token(cancel);
        request.headers.push_back({"Authorization", "Bearer " + token.toUtf8()});
        request.headers.push_back({"Accept", "application/json"});
        if (body) {
            request.headers.push_back({"Content-Type", "application/json"});
            request.body = *body;
        }
        request.timeout = m_timeouts.request;

        HTTPAnswer answer = co_await m_transport(std::move(request), cancel);
        // Checked before the success test; a 429 that may not be repeated gives no delay and goes
        // on to throwForStatus() as a Failure.
        if (const auto delay = retryDelay(answer.status, answer.header("Retry-After"), attempts, permission)) {
            ++attempts;
            co_await m_sleep(*delay, cancel);
            continue;
        }
        if (answer.status >= 200 && answer.status <= 299)
            co_return answer.body;
        // Never returns, so the loop repeats only through the continue above.
        throwForStatus(answer.status, answer.body);
    }
}

void MobileAPI::throwForStatus(int status, const QByteArray& body)
{
    const QString code = errorCode(status, body);
    // The server's code matters only for 403, where it picks between three errors, and for the
    // default case, where Failure carries it. The other cases drop it.
    switch (status) {
    case 400:
    case 422: throw OrbrinError::invalid();
    case 401: throw OrbrinError::unauthenticated();
    case 403:
        if (code == QLatin1String("second_factor_required"))
            throw OrbrinError::secondFactorRequired();
        if (code == QLatin1String("enroll_first"))
            throw OrbrinError::enrollFirst();
        throw OrbrinError::forbidden();
    case 404: throw OrbrinError::notFound();
    default: throw Failure(status, code);
    }
}

// Gives the wait before the next attempt, or none when the answer is final. `attempts` counts the
// repeats already made, so 0 and 1 pass and 2 stops: at most three sends in all. Without a
// Retry-After header there is no repeat.
std::optional<std::chrono::seconds> MobileAPI::retryDelay(int status, const std::optional<QByteArray>& retryAfter,
                                                          int attempts, bool permission)
{
    if (status != 429 || attempts >= 2 || !permission || !retryAfter)
        return std::nullopt;
    QByteArrayView text = trimmedSpacesAndTabs(*retryAfter);
    if (text.isEmpty())
        return std::nullopt;
    // A sign is accepted but a negative wait is not: "+5" gives 5 seconds, "-5" none, and "-0"
    // counts as zero.
    bool negative = false;
    if (text.front() == '+' || text.front() == '-') {
        negative = text.front() == '-';
        text = text.sliced(1);
    }
    // Refuses a lone sign and overlong digit runs, leading zeros included.
    if (text.isEmpty() || text.size() > 19)
        return std::nullopt;
    qint64 value = 0;
    for (char c : text) {
        // Only whole seconds are understood; the date form of Retry-After fails here and means no
        // repeat.
        if (c < '0' || c > '9')
            return std::nullopt;
        // Anything above 20 is refused; the cap keeps the sum in range.
        value = std::min<qint64>(value * 10 + (c - '0'), 1000);
    }
    if (negative && value != 0)
        return std::nullopt;
    // 20 seconds is the longest wait taken on: "20" waits, "21" gives up at once instead of
    // waiting a shorter time.
    if (value > 20)
        return std::nullopt;
    // Zero becomes one second, so a repeat never follows immediately.
    return std::chrono::seconds(value == 0 ? 1 : value);
}

// Cuts the name out of the header value and makes it one path component. For example, attachment;
// filename="a/b.pdf"; size=3 becomes "a/b.pdf" in quotes at the semicolon cut, then loses the
// quotes and ends as a-b.pdf.
std::optional<QString> MobileAPI::fileName(const std::optional<QString>& contentDisposition)
{
    if (!contentDisposition)
        return std::nullopt;
    const qsizetype at = contentDisposition->indexOf(QLatin1String("filename="));
    if (at < 0)
        return std::nullopt;
    // 9 is the length of "filename=".
    QString name = contentDisposition->mid(at + 9);
    const qsizetype semicolon = name.indexOf(QLatin1Char(';'));
    if (semicolon >= 0)
        name.truncate(semicolon);
    const auto isBlank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (!name.isEmpty() && isBlank(name.front()))
        name.remove(0, 1);
    while (!name.isEmpty() && isBlank(name.back()))
        name.chop(1);
    while (!name.isEmpty() && name.front() == QLatin1Char('"'))
        name.remove(0, 1);
    while (!name.isEmpty() && name.back() == QLatin1Char('"'))
        name.chop(1);
    // Separators are replaced before the check for a leading dot, so "../x" turns into "..-x" and
    // is then refused. That check also rules out "." and "..".
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    name.replace(QLatin1Char(':'), QLatin1Char('-'));
    // A NUL would cut the name short on disk.
    name.replace(QChar(u'\0'), QLatin1Char('-'));
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')))
        return std::nullopt;
    return name;
}

QCoro::Task<QString> MobileAPI::download(QString path, QString fallbackName, Supabase::CancelToken cancel) const
{
    HTTPRequest request;
    request.method = "GET";
    request.url = endpointURL(path);
    const QString token = co_await m_token(cancel);
    request.headers.push_back({"Authorization", "Bearer " + token.toUtf8()});
    request.headers.push_back({"Accept", "*/*"});
    request.timeout = m_timeouts.download;

    const HTTPAnswer answer = co_await m_transport(std::move(request), cancel);
    // No repeat here: a 429 is thrown as a Failure at once.
    if (answer.status < 200 || answer.status > 299)
        throwForStatus(answer.status, answer.body);

    std::optional<QString> disposition;
    if (const auto value = answer.header("Content-Disposition"))
        disposition = QString::fromUtf8(*value);
    QString name = fileName(disposition).value_or(fallbackName);
    // The fallback is the caller's, but it must not leave the folder either.
    if (const auto safeFallback = fileName(QStringLiteral("filename=") + name))
        name = *safeFallback;
    else
        name = QStringLiteral("download");

    QDir folder(QDir::tempPath());
    // A new folder for each download lets files of the same name coexist without changing the name
    // the user sees.
    const QString folderName = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    if (!folder.mkpath(folderName) || !folder.cd(folderName))
        throw OrbrinException(QStringLiteral("Cannot create the download folder."));
    const QString target = folder.filePath(name);
    // QSaveFile writes to a temporary file and puts it in place on commit(), so a failed write
    // leaves no partial file under the target name.
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly) || file.write(answer.body) != answer.body.size() || !file.commit())
        throw OrbrinException(QStringLiteral("Cannot write %1: %2").arg(target, file.errorString()));
    co_return target;
}

// Hands back the answer whatever its status; the callers pass it to decodeAnswer(), which throws
// for anything but 2xx.
QCoro::Task<MobileAPI::HTTPAnswer> MobileAPI::postSignedOut(QString path, QByteArray body,
                                                            std::chrono::milliseconds timeout,
                                                            Supabase::CancelToken token) const
{
    HTTPRequest request;
    request.method = "POST";
    request.url = endpointURL(path);
    request.headers.push_back({"Content-Type", "application/json"});
    request.headers.push_back({"Accept", "application/json"});
    request.body = std::move(body);
    request.timeout = timeout;
    co_return co_await m_transport(std::move(request), std::move(token));
}

QCoro::Task<MobileV1::StartDemo::Response> MobileAPI::startDemo(QString language, Supabase::CancelToken token) const
{
    MobileV1::StartDemo::Request request;
    // The comparison is exact, so "EN" and "en-US" also get cs.
    request.locale = language == QLatin1String("en") ? MobileV1::StartDemo::Locale::en : MobileV1::StartDemo::Locale::cs;
    const HTTPAnswer answer = co_await postSignedOut(QString::fromLatin1(MobileV1::StartDemo::path),
                                                     sharedJSONEncoder().encode(request), m_timeouts.demo, std::move(token));
    co_return decodeAnswer<MobileV1::StartDemo::Response>(answer.body, answer.status);
}

QCoro::Task<bool> MobileAPI::registrationOpen(Supabase::CancelToken token) const
{
    try {
        const HTTPAnswer answer = co_await postSignedOut(QString::fromLatin1(MobileV1::Registration::path),
                                                         sharedJSONEncoder().encode(MobileV1::Registration::Request {}),
                                                         m_timeouts.registration, std::move(token));
        const auto response = decodeAnswer<MobileV1::Registration::Response>(answer.body, answer.status);
        // Both flags must be set. Transport errors, failure statuses, undecodable bodies and
        // cancellation all read as closed.
        co_return response.ok && response.open;
    } catch (...) {
        co_return false;
    }
}

QCoro::Task<std::optional<QUrl>> MobileAPI::billingURL(QString orgId, std::optional<QString> companyId,
                                                       std::optional<QString> projectId, std::optional<CalendarDay> from,
                                                       std::optional<CalendarDay> to, Supabase::CancelToken token) const
{
    MobileV1::BillingLink::Request request;
    request.orgId = std::move(orgId);
    request.companyId = std::move(companyId);
    request.projectId = std::move(projectId);
    // A bound that is not given stays unset in the request.
    if (from)
        request.from = from->string();
    if (to)
        request.to = to->string();
    const auto response = co_await call<MobileV1::BillingLink>(std::move(request), std::move(token));
    if (!response.url)
        co_return std::nullopt;
    const QUrl url(*response.url, QUrl::StrictMode);
    // A relative address such as "/billing" parses but has no scheme, so it counts as none.
    // Failures of the call itself are still thrown.
    if (!url.isValid() || url.scheme().isEmpty())
        co_return std::nullopt;
    co_return url;
}

namespace {

// A free coroutine with by-value parameters: its frame holds its own copies, so a running send
// does not depend on the function object that started it.
QCoro::Task<MobileAPI::HTTPAnswer> sendThrough(Supabase::Internal::Transport transport, MobileAPI::HTTPRequest request,
                                               Supabase::CancelToken token)
{
    // The request's own limit replaces the one the transport was built with.
    transport.timeout = request.timeout;
    Supabase::Internal::Request outgoing;
    outgoing.method = request.method;
    outgoing.url = request.url;
    outgoing.headers = request.headers;
    // An absent body and an empty one look the same from here on.
    outgoing.body = request.body.value_or(QByteArray());
    Supabase::Internal::Response incoming = co_await Supabase::Internal::send(transport, std::move(outgoing), std::move(token));
    MobileAPI::HTTPAnswer answer;
    answer.status = incoming.status;
    answer.headers = std::move(incoming.headers);
    answer.body = std::move(incoming.body);
    co_return answer;
}

} // namespace

MobileAPI::Transport MobileAPI::networkTransport(QNetworkAccessManager* manager, Supabase::Clock* clock)
{
    // Manager and clock are kept as plain pointers and must outlive the returned function. The
    // 20000 ms is only an initial value, overwritten by sendThrough() for every request.
    const Supabase::Internal::Transport transport {manager, clock, std::chrono::milliseconds(20000)};
    // Not a coroutine itself: it passes a copy of the captured transport on, so nothing refers to
    // the capture after it returns.
    return [transport](HTTPRequest request, Supabase::CancelToken token) {
        return sendThrough(transport, std::move(request), std::move(token));
    };
}

MobileAPI::Sleep MobileAPI::clockSleep(Supabase::Clock* clock)
{
    return [clock](std::chrono::milliseconds duration, Supabase::CancelToken token) {
        return Supabase::sleep(clock, duration, std::move(token));
    };
}
