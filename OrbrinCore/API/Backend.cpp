/*
 * Builds the hosted-backend client and the own API's client from one configuration, then answers
 * session, file and people questions through the first. The hosted client must exist before the
 * API client, which borrows its network manager, clock and access token, so both act for the same
 * sign-in. File removal lets failures through to the caller, while the name lookup turns them into
 * an empty result.
 */
#include "OrbrinCore/API/Backend.h"

#include "OrbrinCore/JSON/JSONCodec.h"
#include "SupabaseClient/Client.h"
#include "SupabaseClient/Clock.h"
#include "SupabaseClient/Errors.h"

#include <QJsonArray>
#include <QSet>

namespace {

// Name and colour are optional so that a row without them still decodes; peopleNames() fills the
// gaps.
struct PeopleRow {
    QString id;
    std::optional<QString> fullName;
    std::optional<QString> avatarColor;
    template <class F>
    static void fields(F& f)
    {
        f("id", &PeopleRow::id);
        f("fullName", &PeopleRow::fullName);
        f("avatarColor", &PeopleRow::avatarColor);
    }
};

constexpr qsizetype maxPeopleIds = 500;

} // namespace

Backend::Backend(OrbrinConfig config, std::shared_ptr<Supabase::SessionStorage> store, QNetworkAccessManager* network,
                 Supabase::Clock* clock)
    : m_config(std::move(config))
{
    // Reads m_config, not the parameter, which has already been moved from.
    Supabase::ClientOptions options = Supabase::mainClientOptions(m_config.supabaseURL, m_config.supabaseAnonKey,
                                                                  std::move(store), m_config.authCallbackURL());
    options.network = network;
    options.clock = clock;
    m_supabase = std::make_unique<Supabase::Client>(std::move(options));

    // The token callback keeps this raw pointer. It stays valid because m_supabase is declared
    // before m_api and is therefore destroyed after it; swapping the two members would break that.
    Supabase::Client* client = m_supabase.get();
    m_api = std::make_unique<MobileAPI>(
        m_config.appURL,
        [client](Supabase::CancelToken token) { return client->auth().accessToken(std::move(token)); },
        MobileAPI::networkTransport(client->network(), client->clock()), MobileAPI::clockSleep(client->clock()));
}

// Defined here because the header only forward-declares Supabase::Client, and unique_ptr needs the
// complete type to delete it.
Backend::~Backend() = default;

QCoro::Task<QString> Backend::accessToken(Supabase::CancelToken token) const
{
    co_return co_await m_supabase->auth().accessToken(std::move(token));
}

bool Backend::hasSession() const
{
    return m_supabase->auth().hasSession();
}

std::optional<QString> Backend::currentUserId() const
{
    const auto session = m_supabase->auth().heldSession();
    if (!session)
        return std::nullopt;
    return session->user.id.toLower();
}

QCoro::Task<bool> Backend::removeFile(QString bucket, QString path, Supabase::CancelToken token) const
{
    const auto storageBucket = m_supabase->storage().from(bucket);
    QStringList paths;
    paths.push_back(path);
    const QJsonArray removed = co_await storageBucket.remove(std::move(paths), token);
    if (!removed.isEmpty())
        co_return true;
    // An empty removal list does not tell a missing object from one that was kept, so existence
    // decides: already absent counts as removed.
    const bool stillThere = co_await storageBucket.exists(path, token);
    co_return !stillThere;
}

QCoro::Task<QHash<QString, Backend::PersonName>> Backend::peopleNames(QList<QString> ids, Supabase::CancelToken token) const
{
    QList<QString> unique;
    QSet<QString> seen;
    for (const QString& id : ids) {
        if (seen.contains(id))
            continue;
        seen.insert(id);
        unique.push_back(id);
        // Counts distinct ids, so repeats do not use up the limit; with 600 distinct ids the first
        // 500 are asked for and the rest get no entry.
        if (unique.size() == maxPeopleIds)
            break;
    }
    QHash<QString, PersonName> names;
    if (unique.isEmpty())
        co_return names;
    try {
        QJsonObject params;
        params.insert(QStringLiteral("p_ids"), QJsonArray::fromStringList(unique));
        const auto query = m_supabase->rpc(QStringLiteral("people_names"), params);
        const auto response = co_await query.execute(token);
        if (response.isNull())
            co_return names;
        const auto rows = snakeCaseJSONDecoder().decode<QList<PeopleRow>>(response.body);
        for (const PeopleRow& row : rows) {
            if (names.contains(row.id))
                continue;
            names.insert(row.id, PersonName {row.fullName.value_or(QString()), row.avatarColor.value_or(QStringLiteral("neutral"))});
        }
    } catch (...) {
        // A cancelled call ends here too, so the caller sees the same empty hash as for no names
        // found.
        names.clear();
    }
    co_return names;
}
