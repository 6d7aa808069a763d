/*
 * Wires one project's services together: the constructor fills a shared context, then builds the
 * auth client and the REST context from it. Table and procedure builders share that REST context.
 * The realtime client is made on first use and from then on follows the auth client's signals.
 */
#include "SupabaseClient/Client.h"

#include "SupabaseClient/Clock.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>

namespace Supabase {

QString defaultStorageKey(const QUrl& url)
{
    const QString host = url.host();
    return QStringLiteral("sb-") + host.section(QLatin1Char('.'), 0, 0) + QStringLiteral("-auth-token");
}

Client::Client(ClientOptions options, QObject* parent)
    : QObject(parent)
    , m_options(std::move(options))
{
    QUrl base = m_options.url.adjusted(QUrl::StripTrailingSlash | QUrl::RemoveQuery | QUrl::RemoveFragment);
    // Parented to this object, so it is freed with the client; a manager passed in the options
    // stays the caller's.
    if (!m_options.network)
        m_ownNetwork = new QNetworkAccessManager(this);
    m_context.url = base;
    m_context.key = m_options.key;
    m_context.headers = m_options.headers;
    m_context.schema = m_options.schema;
    m_context.transport.network = m_options.network ? m_options.network : m_ownNetwork;
    m_context.transport.clock = m_options.clock ? m_options.clock : Clock::system();
    m_context.transport.timeout = m_options.requestTimeout;

    const QString storageKey = m_options.storageKey.isEmpty() ? defaultStorageKey(base) : m_options.storageKey;
    m_auth = new AuthClient(m_context, m_options.sessionStorage, storageKey, m_options.redirectTo, m_options.pkce,
        m_options.autoRefreshToken, m_options.emitInitialSession, this);
    // Built last because it copies m_context, which must be complete by now, and needs m_auth.
    auto rest = std::make_shared<Internal::RestContext>();
    rest->context = m_context;
    rest->auth = m_auth;
    m_rest = std::move(rest);
}

Client::~Client() = default;

// Later calls return the same object, so the endpoint and options are read only once.
RealtimeClient& Client::realtime()
{
    if (m_realtime)
        return *m_realtime;
    const QUrl endpoint = m_options.realtimeURL.isEmpty() ? RealtimeClient::realtimeURL(m_context.url, m_context.key)
                                                          : m_options.realtimeURL;
    m_realtime = std::make_unique<RealtimeClient>(endpoint, m_context.key, m_options.realtime, m_context.transport.clock);
    RealtimeClient* client = m_realtime.get();
    const auto followToken = [this, client] { client->setAccessToken(m_auth->heldAccessToken().value_or(QString())); };
    // Needed now, since a session loaded before this first call will not signal again for it.
    followToken();
    // The stored session is read after start without an event of its own.
    connect(m_auth, &AuthClient::loaded, client, followToken);
    // Passing client as the context object ends the connection when the realtime client is
    // destroyed. The token is updated first, so it is already empty when a lost session leads to
    // the disconnect.
    connect(m_auth, &AuthClient::sessionChanged, client, [this, client, followToken] {
        followToken();
        if (!m_auth->hasSession())
            client->disconnect();
    });
    return *m_realtime;
}

QueryBuilder Client::from(const QString& table) const
{
    return QueryBuilder(m_rest, QStringLiteral("/rest/v1/") + table);
}

QueryBuilder Client::rpc(const QString& name, const QJsonObject& params) const
{
    QueryBuilder builder(m_rest, QStringLiteral("/rest/v1/rpc/") + name);
    // The builder's insert carries the parameters, even when the object is empty.
    builder.insert(params);
    return builder;
}

} // namespace Supabase
