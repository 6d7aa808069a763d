/*
 * Plays the auth, REST and storage services in memory, so that client code can run against them
 * over HTTP without a backend. The handler set on m_server passes a request to handle(), which
 * first looks for a queued failure, then checks the API key and picks the service by path prefix.
 * The three services share the token maps: handleAuth() fills them through issueSession(), and the
 * REST and storage handlers look up bearer tokens there. Tables must be set before they are
 * queried, while buckets come into being on first use. One counter, m_counter, numbers the ids,
 * codes and tokens made here, so they come out in a predictable order.
 */
#include "tests/support/FakeSupabase.h"

#include "SupabaseClient/Clock.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QRegularExpression>

#include <algorithm>

namespace TestSupport {

namespace {

// Serialises any JSON value, scalars included. QJsonDocument holds only an array or an object at
// its top level, so a scalar takes a detour through a one-element array.
QByteArray compact(const QJsonValue& value)
{
    if (value.isArray())
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    if (value.isObject())
        return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    if (value.isNull())
        return "null";
    // The string abc is written as ["abc"]; mid(1) takes off the opening bracket and chopped(1)
    // the closing one, which leaves "abc" with its quotes and escapes intact.
    return QJsonDocument(QJsonArray { value }).toJson(QJsonDocument::Compact).mid(1).chopped(1);
}

HttpResponse jsonAnswer(int status, const QJsonValue& value)
{
    return HttpResponse::json(status, compact(value));
}

// Base64 with the URL alphabet and no padding, the form that JWT segments and PKCE S256 challenges
// use. Padding would make the comparison with a client's challenge fail.
QString base64Url(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// Gives the text form of a cell for comparing it with query arguments, which arrive as text. Up to
// 17 significant digits keep a double exact, and a whole number prints without a fraction, so 3
// gives "3". Null, arrays and objects give an empty string.
QString text(const QJsonValue& value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 17);
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return {};
}

// Tests one cell against one filter, with the operator and its argument already split by
// rowMatches(). An operator that is not handled here counts as no match.
bool compareValues(const QJsonValue& cell, const QString& op, const QString& arg)
{
    // Has to come before the null test below, because "is" is the one operator that a null or
    // missing cell can satisfy.
    if (op == QLatin1String("is")) {
        if (arg == QLatin1String("null"))
            return cell.isNull() || cell.isUndefined();
        if (arg == QLatin1String("true"))
            return cell.isBool() && cell.toBool();
        if (arg == QLatin1String("false"))
            return cell.isBool() && !cell.toBool();
        return false;
    }
    // As in SQL, a null cell satisfies no comparison, not even neq.
    if (cell.isNull() || cell.isUndefined())
        return false;
    const QString value = text(cell);
    if (op == QLatin1String("in")) {
        // Splits a list such as ("a,b",c) into the items a,b and c. Quotes toggle the quoted state
        // and are dropped, so a comma between them stays part of the item.
        QString inner = arg;
        if (inner.startsWith(QLatin1Char('(')) && inner.endsWith(QLatin1Char(')')))
            inner = inner.mid(1, inner.size() - 2);
        QStringList items;
        QString current;
        bool quoted = false;
        for (const QChar c : inner) {
            if (c == QLatin1Char('"')) {
                quoted = !quoted;
            } else if (c == QLatin1Char(',') && !quoted) {
                items << current;
                current.clear();
            } else {
                current += c;
            }
        }
        // The last item has no comma after it, so it is added here. An empty list therefore yields
        // one empty item.
        items << current;
        return items.contains(value);
    }
    if (op == QLatin1String("ilike") || op == QLatin1String("like")) {
        // % and _ are wildcards; a backslash takes the next character as it is.
        QString pattern;
        // Translates the pattern character by character, escaping literals so that a dot or
        // bracket in the argument has no regex meaning. For example a% becomes ^a.*$, while 5\%
        // matches only the text 5%. A backslash at the very end has nothing to escape and is taken
        // literally.
        for (qsizetype i = 0; i < arg.size(); ++i) {
            const QChar c = arg.at(i);
            if (c == QLatin1Char('\\') && i + 1 < arg.size())
                pattern += QRegularExpression::escape(QString(arg.at(++i)));
            else if (c == QLatin1Char('%'))
                pattern += QLatin1String(".*");
            else if (c == QLatin1Char('_'))
                pattern += QLatin1Char('.');
            else
                pattern += QRegularExpression::escape(QString(c));
        }
        // The anchors make the pattern cover the whole value, as LIKE does; without them a plain
        // word would match anywhere in the text.
        QRegularExpression expression(QLatin1Char('^') + pattern + QLatin1Char('$'),
            op == QLatin1String("ilike") ? QRegularExpression::CaseInsensitiveOption : QRegularExpression::NoPatternOption);
        return expression.match(value).hasMatch();
    }
    int comparison = 0;
    // The type of the cell decides how the argument is read. The number 10 is greater than the
    // argument 9, but the string "10" sorts before "9" because strings compare character by
    // character. Only the sign of comparison matters below, since QString::compare may return
    // values other than -1, 0 and 1.
    if (cell.isDouble()) {
        const double left = cell.toDouble();
        const double right = arg.toDouble();
        comparison = left < right ? -1 : (left > right ? 1 : 0);
    } else {
        comparison = QString::compare(value, arg);
    }
    if (op == QLatin1String("eq"))
        return comparison == 0;
    if (op == QLatin1String("neq"))
        return comparison != 0;
    if (op == QLatin1String("gt"))
        return comparison > 0;
    if (op == QLatin1String("gte"))
        return comparison >= 0;
    if (op == QLatin1String("lt"))
        return comparison < 0;
    if (op == QLatin1String("lte"))
        return comparison <= 0;
    return false;
}

// Applies the column filters of the query string to one row; they are joined by AND, so the first
// one that fails rejects the row. With no filters, every row matches, which also means that a
// PATCH or DELETE without filters touches the whole table.
bool rowMatches(const QJsonObject& row, const HttpRequest& request)
{
    // These parameters steer the query and are not columns. Treated as filters, something like
    // limit=10 would have no operator and reject every row. Keys with a dot are skipped as well,
    // so they do not narrow the result.
    static const QStringList reserved { QStringLiteral("select"), QStringLiteral("order"), QStringLiteral("limit"),
        QStringLiteral("offset"), QStringLiteral("columns"), QStringLiteral("on_conflict"), QStringLiteral("or") };
    for (const auto& [column, condition] : request.query) {
        if (reserved.contains(column) || column.contains(QLatin1Char('.')))
            continue;
        QString rest = condition;
        bool negate = false;
        if (rest.startsWith(QLatin1String("not."))) {
            negate = true;
            rest = rest.mid(4);
        }
        // Only the first dot separates operator and argument, so eq.1.5 gives eq and 1.5. A
        // condition without a dot has no operator and rejects the row.
        const qsizetype dot = rest.indexOf(QLatin1Char('.'));
        if (dot < 0)
            return false;
        const bool result = compareValues(row.value(column), rest.left(dot), rest.mid(dot + 1));
        // The row fails when the outcome equals the negation flag. For not.eq.5 on a cell holding
        // 5, the result is true and negate is true, so the row is dropped; on a cell holding 6 the
        // result is false and the row stays.
        if (result == negate)
            return false;
    }
    return true;
}

// Reduces rows to the listed columns for tables without foreign keys. Lists with embeds or renamed
// columns are not interpreted here, and the rows then come back whole. A column that a row lacks
// is left out of the output, because inserting an undefined value into a QJsonObject adds no key.
QJsonArray projectColumns(const QJsonArray& rows, const QString& select)
{
    if (select.isEmpty() || select == QLatin1String("*") || select.contains(QLatin1Char('('))
        || select.contains(QLatin1Char(':')))
        return rows;
    const QStringList columns = select.split(QLatin1Char(','));
    QJsonArray projected;
    for (const QJsonValue& value : rows) {
        const QJsonObject row = value.toObject();
        QJsonObject out;
        for (const QString& column : columns)
            out.insert(column, row.value(column));
        projected.append(out);
    }
    return projected;
}

// The terms of a select list, split at the commas outside parentheses.
QStringList selectTerms(const QString& select)
{
    QStringList terms;
    QString current;
    int depth = 0;
    // With id,author(name,email) the depth is 1 at the second comma, so the terms are id and
    // author(name,email). The inner list stays in one piece for project() to take apart.
    for (const QChar c : select) {
        if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')'))
            --depth;
        if (c == QLatin1Char(',') && depth == 0) {
            terms.append(current.trimmed());
            current.clear();
        } else {
            current += c;
        }
    }
    // Text after the last comma is the final term; a trailing comma adds none.
    if (!current.trimmed().isEmpty())
        terms.append(current.trimmed());
    return terms;
}

} // namespace

// Without a clock the system clock is used. The handler captures this, so the object has to
// outlive the requests that m_server hands to it.
FakeSupabase::FakeSupabase(Supabase::Clock* clock, QObject* parent)
    : QObject(parent)
    , m_clock(clock ? clock : Supabase::Clock::system())
{
    m_server.setHandler([this](const HttpRequest& request) {
        HttpResponse response = handle(request);
        // Delays are laid over the finished answer, whether it came from a service or from the
        // failure queue. If several prefixes match the path, the last one visited decides.
        for (auto it = m_delays.constBegin(); it != m_delays.constEnd(); ++it)
            if (request.path.startsWith(it.key()))
                response.delay = it.value();
        return response;
    });
}

// Token expiry is both set and checked with this clock, so a test that moves its own clock can
// make tokens run out without waiting.
qint64 FakeSupabase::nowSeconds() const
{
    return m_clock->now().toSecsSinceEpoch();
}

// Registers an account and returns its id. It does not look for an existing account with the same
// email, so callers that care check userByEmail() first, as the otp and signup routes do.
QString FakeSupabase::addUser(const QString& email, const QString& password)
{
    User user;
    // The fixed part after the number has 28 characters, so counter 1 gives 7 + 1 + 28 = 36, the
    // length of a UUID. Counter 12 would give 37, and right(36) drops one leading zero to get
    // 00000012-AAAA-... again at full length.
    user.id = QStringLiteral("0000000%1-AAAA-4BBB-8CCC-DDDDDDDDDDDD").arg(++m_counter).right(36);
    user.email = email;
    user.password = password;
    m_users.append(user);
    return user.id;
}

// Returns a pointer into m_users, or null for an unknown id. Adding a user can move the list's
// elements, so fetch the pointer after addUser() and do not keep it across another one.
FakeSupabase::User* FakeSupabase::user(const QString& id)
{
    for (User& user : m_users)
        if (user.id == id)
            return &user;
    return nullptr;
}

// Compares emails exactly, including case, and returns the first match or null. The pointer has
// the same short life as the one from user().
FakeSupabase::User* FakeSupabase::userByEmail(const QString& email)
{
    for (User& user : m_users)
        if (user.email == email)
            return &user;
    return nullptr;
}

// A session owns exactly one refresh token at a time, since a refresh swaps the old one for a new
// one. The number of tokens is therefore the number of sessions.
int FakeSupabase::activeSessions() const
{
    return static_cast<int>(m_refreshTokens.size());
}

// Replaces the rows of a table and makes its name known to handleRest(). A table that should start
// empty still has to be set, otherwise requests for it get a 404.
void FakeSupabase::setTable(const QString& name, QJsonArray rows)
{
    m_tables.insert(name, std::move(rows));
}

// Lets project() embed the foreign table's row in rows of this table. If two keys lead to the same
// foreign table, the one added first is used.
void FakeSupabase::setForeignKey(const QString& table, const QString& column, const QString& foreignTable,
                                 const QString& foreignColumn)
{
    m_foreignKeys[table].append(ForeignKey {column, foreignTable, foreignColumn});
}

// Shapes rows by a select list, following foreign keys for embeds such as author(name). It calls
// itself for the embedded row with the inner list, so embeds can nest. The nesting of the select
// text limits the depth, so tables that point at each other do not cause endless recursion.
QJsonArray FakeSupabase::project(const QString& table, const QJsonArray& rows, const QString& select) const
{
    const QList<ForeignKey> keys = m_foreignKeys.value(table);
    if (keys.isEmpty() || select.contains(QLatin1Char(':')))
        return projectColumns(rows, select);
    QJsonArray projected;
    for (const QJsonValue& value : rows) {
        const QJsonObject row = value.toObject();
        QJsonObject out;
        for (const QString& term : selectTerms(select)) {
            const qsizetype open = term.indexOf(QLatin1Char('('));
            if (term == QLatin1String("*")) {
                for (auto it = row.begin(); it != row.end(); ++it)
                    out.insert(it.key(), it.value());
                continue;
            }
            if (open < 0) {
                out.insert(term, row.value(term));
                continue;
            }
            // A to-one embed of a table that a foreign key of this table points to.
            const QString embedded = term.left(open).trimmed();
            // For author(name) the bracket is at index 6 and the size is 12, so 12 - 6 - 2 = 4
            // characters are taken from index 7, which gives name.
            const QString inner = term.mid(open + 1, term.size() - open - 2);
            // Starts as JSON null and stays so when no key leads to the table, the link is null or
            // no row has the linked value. The embed then appears as null instead of being absent.
            QJsonValue found;
            for (const ForeignKey& key : keys) {
                if (key.foreignTable != embedded)
                    continue;
                const QJsonValue link = row.value(key.column);
                if (link.isNull() || link.isUndefined())
                    break;
                for (const QJsonValue& candidate : m_tables.value(embedded)) {
                    if (candidate.toObject().value(key.foreignColumn) == link) {
                        // One row goes in and project() returns one row for each it gets, so
                        // first() has an element to return.
                        found = project(embedded, QJsonArray {candidate}, inner).first();
                        break;
                    }
                }
                // Only the first key to the embedded table is tried, even if it found no row.
                break;
            }
            out.insert(embedded, found);
        }
        projected.append(out);
    }
    return projected;
}

// Queues an answer for one request whose path starts with the prefix. Queue the same prefix
// several times to fail several requests in a row; they are used in the order they were added.
void FakeSupabase::failNext(const QString& pathPrefix, HttpResponse response)
{
    m_failures.emplace_back(pathPrefix, std::move(response));
}

// Builds an access token that a client can decode for its claims. The third segment is a constant,
// since tokens are recognised by looking them up in m_accessTokens and not by checking a
// signature.
QString FakeSupabase::makeJwt(const QString& userId, const QString& sessionId, const QString& aal, qint64 exp) const
{
    const QJsonObject header { { QStringLiteral("alg"), QStringLiteral("HS256") }, { QStringLiteral("typ"), QStringLiteral("JWT") } };
    QJsonArray amr { QJsonObject { { QStringLiteral("method"), QStringLiteral("password") }, { QStringLiteral("timestamp"), nowSeconds() } } };
    // A second-factor session lists totp ahead of the password entry, so the newest method comes
    // first.
    if (aal == QLatin1String("aal2"))
        amr.prepend(QJsonObject { { QStringLiteral("method"), QStringLiteral("totp") }, { QStringLiteral("timestamp"), nowSeconds() } });
    // The counter in "n" keeps tokens apart that are otherwise equal. Two refreshes of one session
    // within the same second share all the other claims, and without it they would produce the
    // same key in m_accessTokens.
    const QJsonObject payload {
        { QStringLiteral("sub"), userId },
        { QStringLiteral("session_id"), sessionId },
        { QStringLiteral("aal"), aal },
        { QStringLiteral("amr"), amr },
        { QStringLiteral("exp"), exp },
        { QStringLiteral("role"), QStringLiteral("authenticated") },
        { QStringLiteral("n"), m_counter },
    };
    return base64Url(compact(header)) + QLatin1Char('.') + base64Url(compact(payload)) + QStringLiteral(".c2ln");
}

// Builds the user object that sessions and the user route return. The password stays out of it,
// and there is one identity for each provider.
QJsonObject FakeSupabase::userJson(const User& user) const
{
    QJsonArray factors;
    for (const Factor& factor : user.factors)
        factors.append(QJsonObject {
            { QStringLiteral("id"), factor.id },
            { QStringLiteral("friendly_name"), factor.friendlyName },
            { QStringLiteral("factor_type"), factor.type },
            { QStringLiteral("status"), factor.status },
            { QStringLiteral("created_at"), factor.createdAt },
            { QStringLiteral("updated_at"), factor.createdAt },
        });
    QJsonArray identities;
    for (const QString& provider : user.providers)
        identities.append(QJsonObject {
            { QStringLiteral("id"), user.id },
            { QStringLiteral("identity_id"), provider + QLatin1Char('-') + user.id },
            { QStringLiteral("provider"), provider },
            { QStringLiteral("user_id"), user.id },
        });
    QJsonObject object {
        { QStringLiteral("id"), user.id },
        { QStringLiteral("aud"), QStringLiteral("authenticated") },
        { QStringLiteral("role"), QStringLiteral("authenticated") },
        { QStringLiteral("email"), user.email },
        { QStringLiteral("user_metadata"), user.metadata },
        { QStringLiteral("identities"), identities },
    };
    // The key is left out altogether when the user has no factors, so clients have to cope with
    // its absence.
    if (!factors.isEmpty())
        object.insert(QStringLiteral("factors"), factors);
    return object;
}

// Opens a new session and records both of its tokens under the same session id, which is how
// authenticated() later finds out whether an access token's session still lives. The user must
// exist, as the result of user() is dereferenced for the answer.
QJsonObject FakeSupabase::issueSession(const QString& userId, const QString& aal)
{
    const QString sessionId = QStringLiteral("session-%1").arg(++m_counter);
    const QString refresh = QStringLiteral("refresh-%1").arg(++m_counter);
    const qint64 exp = nowSeconds() + accessTokenLifetime;
    const QString access = makeJwt(userId, sessionId, aal, exp);
    m_refreshTokens.insert(refresh, { userId, sessionId, aal });
    m_accessTokens.insert(access, { userId, sessionId, exp });
    return QJsonObject {
        { QStringLiteral("access_token"), access },
        { QStringLiteral("token_type"), QStringLiteral("bearer") },
        { QStringLiteral("expires_in"), accessTokenLifetime },
        { QStringLiteral("expires_at"), exp },
        { QStringLiteral("refresh_token"), refresh },
        { QStringLiteral("user"), userJson(*user(userId)) },
    };
}

HttpResponse FakeSupabase::sessionAnswer(const QString& userId, const QString& aal)
{
    return jsonAnswer(200, issueSession(userId, aal));
}

// Makes a hash that the verify route exchanges for a session, in place of a link sent by mail. The
// email has to belong to an account by the time the hash is redeemed.
QString FakeSupabase::issueTokenHash(const QString& email)
{
    const QString hash = QStringLiteral("hash-%1").arg(++m_counter);
    m_tokenHashes.insert(hash, email);
    return hash;
}

// Does the server's half of starting a PKCE flow: it stores the challenge with the email under a
// new code, which the pkce grant redeems later. Requests without a challenge leave no code behind.
// m_latestCode points to the newest code of an email, while older codes stay redeemable.
void FakeSupabase::rememberChallenge(const HttpRequest& request, const QString& email, bool recovery)
{
    Q_UNUSED(recovery);
    const QJsonObject body = request.json().object();
    const QString challenge = body.value(QLatin1String("code_challenge")).toString();
    if (challenge.isEmpty())
        return;
    const QString code = QStringLiteral("code-%1").arg(++m_counter);
    m_codeChallenges.insert(code, { challenge, email });
    m_latestCode.insert(email, code);
}

// Resolves the bearer token to its user. On a refusal it fills error, which the caller returns as
// it is, and gives null. The checks run in the order known, unexpired, session alive, so an
// expired token of a closed session is reported as expired.
FakeSupabase::User* FakeSupabase::authenticated(const HttpRequest& request, HttpResponse* error, QString* sessionId)
{
    QByteArray bearer = request.header("authorization");
    if (bearer.startsWith("Bearer "))
        bearer = bearer.mid(7);
    const auto found = m_accessTokens.constFind(QString::fromUtf8(bearer));
    if (found == m_accessTokens.constEnd()) {
        *error = jsonAnswer(403, QJsonObject { { QStringLiteral("code"), QStringLiteral("bad_jwt") },
                                     { QStringLiteral("message"), QStringLiteral("invalid JWT") } });
        return nullptr;
    }
    // A token is already invalid in the second that equals its exp.
    if (found->exp <= nowSeconds()) {
        *error = jsonAnswer(403, QJsonObject { { QStringLiteral("code"), QStringLiteral("bad_jwt") },
                                     { QStringLiteral("message"), QStringLiteral("token is expired") } });
        return nullptr;
    }
    // An access token stays in m_accessTokens after logout, so the session counts as alive only
    // while a refresh token carries its id.
    bool live = false;
    for (const RefreshEntry& entry : m_refreshTokens)
        live = live || entry.sessionId == found->sessionId;
    if (!live) {
        *error = jsonAnswer(403, QJsonObject { { QStringLiteral("code"), QStringLiteral("session_not_found") },
                                     { QStringLiteral("message"), QStringLiteral("Session from session_id claim in JWT does not exist") } });
        return nullptr;
    }
    if (sessionId)
        *sessionId = found->sessionId;
    return user(found->userId);
}

// Routes one request. Queued failures come first, so they apply even to requests with no API key
// or an unknown path.
HttpResponse FakeSupabase::handle(const HttpRequest& request)
{
    for (auto it = m_failures.begin(); it != m_failures.end(); ++it) {
        if (request.path.startsWith(it->first)) {
            // The answer is moved out before erase() destroys its entry. Returning at once also
            // matters, because the loop's iterator may no longer be valid after the erase.
            HttpResponse response = std::move(it->second);
            m_failures.erase(it);
            return response;
        }
    }
    if (request.header("apikey") != anonKey)
        return jsonAnswer(401, QJsonObject { { QStringLiteral("message"), QStringLiteral("No API key found in request") } });
    // The prefixes have 9, 9 and 12 characters; what remains is the path inside the service, such
    // as token or object/photos/a.png.
    if (request.path.startsWith(QLatin1String("/auth/v1/")))
        return handleAuth(request, request.path.mid(9));
    if (request.path.startsWith(QLatin1String("/rest/v1/")))
        return handleRest(request, request.path.mid(9));
    if (request.path.startsWith(QLatin1String("/storage/v1/")))
        return handleStorage(request, request.path.mid(12));
    return HttpResponse::text(404, "no such service");
}

// Serves the auth routes in two groups. Those that start or renew a session come first and need no
// access token; the others run after authenticated() has supplied the current user.
HttpResponse FakeSupabase::handleAuth(const HttpRequest& request, const QString& path)
{
    const QJsonObject body = request.json().object();
    const bool newErrors = request.header("x-supabase-api-version") == "2024-01-01";
    // The API version header picks the error format. A failed login gives code
    // "invalid_credentials" and a message in the newer one, but code 400, error_code
    // "invalid_credentials" and msg in the older one.
    const auto error = [newErrors](int status, const char* code, const char* message) {
        if (newErrors)
            return jsonAnswer(status, QJsonObject { { QStringLiteral("code"), QString::fromLatin1(code) },
                                          { QStringLiteral("message"), QString::fromLatin1(message) } });
        return jsonAnswer(status, QJsonObject { { QStringLiteral("code"), status },
                                      { QStringLiteral("error_code"), QString::fromLatin1(code) },
                                      { QStringLiteral("msg"), QString::fromLatin1(message) } });
    };
    const QString grant = request.queryValue(QStringLiteral("grant_type")).value_or(QString());

    if (path == QLatin1String("token") && grant == QLatin1String("password")) {
        User* found = userByEmail(body.value(QLatin1String("email")).toString());
        // An unknown email and a wrong password get the same answer. Whether the account is
        // confirmed is only revealed once the password is right.
        if (!found || found->password != body.value(QLatin1String("password")).toString())
            return error(400, "invalid_credentials", "Invalid login credentials");
        if (!found->confirmed)
            return error(400, "email_not_confirmed", "Email not confirmed");
        return sessionAnswer(found->id, QStringLiteral("aal1"));
    }
    // Rotates the refresh token: the old one is removed and a new one takes over its session id
    // and assurance level. Using the old one again ends in refresh_token_not_found. Access tokens
    // issued earlier for the session are left alone and last until their own expiry.
    if (path == QLatin1String("token") && grant == QLatin1String("refresh_token")) {
        const QString token = body.value(QLatin1String("refresh_token")).toString();
        const auto found = m_refreshTokens.constFind(token);
        if (found == m_refreshTokens.constEnd())
            return error(400, "refresh_token_not_found", "Invalid Refresh Token: Refresh Token Not Found");
        // A copy is needed, because removing the token destroys the entry that found refers to.
        const RefreshEntry entry = *found;
        m_refreshTokens.remove(token);
        const QString refresh = QStringLiteral("refresh-%1").arg(++m_counter);
        const qint64 exp = nowSeconds() + accessTokenLifetime;
        const QString access = makeJwt(entry.userId, entry.sessionId, entry.aal, exp);
        m_refreshTokens.insert(refresh, entry);
        m_accessTokens.insert(access, { entry.userId, entry.sessionId, exp });
        return jsonAnswer(200, QJsonObject {
            { QStringLiteral("access_token"), access },
            { QStringLiteral("token_type"), QStringLiteral("bearer") },
            { QStringLiteral("expires_in"), accessTokenLifetime },
            { QStringLiteral("expires_at"), exp },
            { QStringLiteral("refresh_token"), refresh },
            { QStringLiteral("user"), userJson(*user(entry.userId)) },
        });
    }
    if (path == QLatin1String("token") && grant == QLatin1String("pkce")) {
        const QString code = body.value(QLatin1String("auth_code")).toString();
        const auto found = m_codeChallenges.constFind(code);
        if (found == m_codeChallenges.constEnd())
            return error(404, "flow_state_not_found", "invalid flow state, no valid flow state found");
        // PKCE check: the challenge stored at the start must equal the base64url form of the
        // verifier's SHA-256 hash. A wrong verifier leaves the code in place; only a successful
        // exchange uses it up.
        const QByteArray verifier = body.value(QLatin1String("code_verifier")).toString().toLatin1();
        const QString expected = base64Url(QCryptographicHash::hash(verifier, QCryptographicHash::Sha256));
        if (expected != found->first)
            return error(400, "bad_code_verifier", "code challenge does not match previously saved code verifier");
        // Copied before remove(), which invalidates found.
        const QString email = found->second;
        m_codeChallenges.remove(code);
        return sessionAnswer(userByEmail(email)->id, QStringLiteral("aal1"));
    }
    if (path == QLatin1String("otp")) {
        const QString email = body.value(QLatin1String("email")).toString();
        // An unknown email is an error unless the request sets create_user, and a missing flag
        // counts as false. The new account has an empty password.
        if (!userByEmail(email)) {
            if (!body.value(QLatin1String("create_user")).toBool())
                return error(422, "otp_disabled", "Signups not allowed for otp");
            addUser(email, QString());
        }
        rememberChallenge(request, email, false);
        return jsonAnswer(200, QJsonObject {});
    }
    if (path == QLatin1String("signup")) {
        const QString email = body.value(QLatin1String("email")).toString();
        if (userByEmail(email))
            return error(422, "user_already_exists", "User already registered");
        const QString id = addUser(email, body.value(QLatin1String("password")).toString());
        // Looked up only after addUser(), whose append could have moved the users and left an
        // earlier pointer dangling.
        User* created = user(id);
        created->metadata = body.value(QLatin1String("data")).toObject();
        created->confirmed = autoConfirm;
        // With autoConfirm the client is signed in at once. Otherwise it gets the bare user
        // without tokens, and the session has to come from a later exchange of the remembered
        // code.
        if (autoConfirm)
            return sessionAnswer(id, QStringLiteral("aal1"));
        rememberChallenge(request, email, false);
        return jsonAnswer(200, userJson(*created));
    }
    if (path == QLatin1String("recover")) {
        const QString email = body.value(QLatin1String("email")).toString();
        // The answer is the same for an unknown email, which merely gets no code.
        if (userByEmail(email))
            rememberChallenge(request, email, true);
        return jsonAnswer(200, QJsonObject {});
    }
    if (path == QLatin1String("verify")) {
        const QString hash = body.value(QLatin1String("token_hash")).toString();
        // A request with the wrong type is turned away before take(), so the hash can still be
        // redeemed with the right one. After that it is gone, and a second attempt gets
        // otp_expired.
        if (!m_tokenHashes.contains(hash) || body.value(QLatin1String("type")).toString() != QLatin1String("magiclink"))
            return error(403, "otp_expired", "Email link is invalid or has expired");
        const QString email = m_tokenHashes.take(hash);
        return sessionAnswer(userByEmail(email)->id, QStringLiteral("aal1"));
    }

    // From here on a live session is required and current is not null. An unknown auth path
    // without a valid token therefore gets the 403 from authenticated() and not the 404 at the
    // end.
    HttpResponse denied;
    QString sessionId;
    User* current = authenticated(request, &denied, &sessionId);
    if (!current)
        return denied;

    if (path == QLatin1String("user") && request.method == "GET")
        return jsonAnswer(200, userJson(*current));
    if (path == QLatin1String("user") && request.method == "PUT") {
        // Password rules are checked before anything is stored, so a rejected password also leaves
        // the metadata in the same request unapplied.
        if (body.contains(QLatin1String("password"))) {
            const QString password = body.value(QLatin1String("password")).toString();
            if (password == current->password)
                return error(422, "same_password", "New password should be different from the old password.");
            if (password.size() < 6)
                return error(422, "weak_password", "Password should be at least 6 characters.");
            current->password = password;
        }
        // The metadata is replaced as a whole; keys that the request omits are lost.
        if (body.contains(QLatin1String("data")))
            current->metadata = body.value(QLatin1String("data")).toObject();
        return jsonAnswer(200, userJson(*current));
    }
    if (path == QLatin1String("logout")) {
        // The scope local ends this session, others ends the user's remaining ones, and global,
        // the default, ends them all. An unknown scope ends none and still gets a 204.
        const QString scope = request.queryValue(QStringLiteral("scope")).value_or(QStringLiteral("global"));
        for (auto it = m_refreshTokens.begin(); it != m_refreshTokens.end();) {
            const bool mine = it->userId == current->id;
            const bool same = it->sessionId == sessionId;
            const bool drop = mine
                && ((scope == QLatin1String("local") && same) || (scope == QLatin1String("others") && !same)
                    || scope == QLatin1String("global"));
            // erase() returns the entry after the removed one, so the iterator advances exactly
            // once on either path. Removing the refresh token is what closes the session for
            // authenticated(). The REST handler looks only at the access token and its expiry, so
            // there the token works until it runs out.
            it = drop ? m_refreshTokens.erase(it) : std::next(it);
        }
        return HttpResponse { 204, {}, {}, {}, false };
    }
    if (path == QLatin1String("factors") && request.method == "POST") {
        Factor factor;
        factor.id = QStringLiteral("factor-%1").arg(++m_counter);
        factor.friendlyName = body.value(QLatin1String("friendly_name")).toString();
        factor.type = body.value(QLatin1String("factor_type")).toString();
        // A new factor stays unverified until the verify action below accepts a code for it.
        factor.status = QStringLiteral("unverified");
        current->factors.append(factor);
        const QString issuer = body.value(QLatin1String("issuer")).toString();
        return jsonAnswer(200, QJsonObject {
            { QStringLiteral("id"), factor.id },
            { QStringLiteral("type"), QStringLiteral("totp") },
            { QStringLiteral("friendly_name"), factor.friendlyName },
            { QStringLiteral("totp"), QJsonObject {
                  { QStringLiteral("qr_code"), QStringLiteral("<svg/>") },
                  { QStringLiteral("secret"), QStringLiteral("JBFHX9CSUMMI2IFV") },
                  { QStringLiteral("uri"), QStringLiteral("otpauth://totp/%1:%2?secret=JBFHX9CSUMMI2IFV&issuer=%1").arg(issuer, current->email) },
              } },
        });
    }
    // Splits factors/factor-3/verify into factor-3 and verify. For factors/factor-3 the second
    // capture is empty, which is how the delete request is told apart from the two actions.
    static const QRegularExpression factorPath(QStringLiteral("^factors/([^/]+)(?:/(challenge|verify))?$"));
    const QRegularExpressionMatch match = factorPath.match(path);
    if (match.hasMatch()) {
        const QString factorId = match.captured(1);
        const QString action = match.captured(2);
        Factor* factor = nullptr;
        // Only the current user's factors are searched, so the id of another user's factor gives
        // the same 404 as an unknown one.
        for (Factor& candidate : current->factors)
            if (candidate.id == factorId)
                factor = &candidate;
        if (!factor)
            return error(404, "mfa_factor_not_found", "Factor not found");
        if (action.isEmpty() && request.method == "DELETE") {
            // This leaves the factor pointer unusable, which is why the answer is built from
            // factorId.
            current->factors.removeIf([&factorId](const Factor& f) { return f.id == factorId; });
            return jsonAnswer(200, QJsonObject { { QStringLiteral("id"), factorId } });
        }
        if (action == QLatin1String("challenge")) {
            const QString id = QStringLiteral("challenge-%1").arg(++m_counter);
            m_challenges.insert(id, factorId);
            return jsonAnswer(200, QJsonObject { { QStringLiteral("id"), id }, { QStringLiteral("type"), QStringLiteral("totp") },
                                       { QStringLiteral("expires_at"), nowSeconds() + 300 } });
        }
        if (action == QLatin1String("verify")) {
            const QString challengeId = body.value(QLatin1String("challenge_id")).toString();
            // A challenge belongs to the factor it was made for. An unknown id yields an empty
            // value and fails the same comparison.
            if (m_challenges.value(challengeId) != factorId)
                return error(422, "mfa_challenge_expired", "Challenge not found");
            // A wrong code returns before the challenge is removed, so the client can try again
            // with the same challenge.
            if (body.value(QLatin1String("code")).toString() != QLatin1String(totpCode))
                return error(422, "mfa_verification_failed", "Invalid TOTP code entered");
            m_challenges.remove(challengeId);
            // Set before sessionAnswer(), so that the user object in the answer already shows the
            // factor as verified. The answer opens a new aal2 session with its own id; the session
            // that made the request stays open beside it.
            factor->status = QStringLiteral("verified");
            return sessionAnswer(current->id, QStringLiteral("aal2"));
        }
    }
    return error(404, "not_found", "no such auth endpoint");
}

// Answers table and function calls from m_tables and m_rpcs. Filters come from the query string,
// and the Prefer header controls counting, merging and whether a write returns its rows.
HttpResponse FakeSupabase::handleRest(const HttpRequest& request, const QString& path)
{
    // Skips the 7 characters of "Bearer ". The anon key passes without a user; other bearers must
    // be known and unexpired.
    const QByteArray bearer = request.header("authorization").mid(7);
    if (bearer != anonKey) {
        const auto found = m_accessTokens.constFind(QString::fromUtf8(bearer));
        if (found == m_accessTokens.constEnd() || found->exp <= nowSeconds())
            return jsonAnswer(401, QJsonObject { { QStringLiteral("code"), QStringLiteral("PGRST303") },
                                         { QStringLiteral("message"), QStringLiteral("JWT expired") } });
    }
    const QByteArray prefer = request.header("prefer");
    const bool representation = prefer.contains("return=representation");
    const QString select = request.queryValue(QStringLiteral("select")).value_or(QStringLiteral("*"));

    // Functions are matched before the table lookup, which would otherwise take rpc/name for a
    // table. The registered handler gets the body and the full request, and its answer goes out
    // unchanged.
    if (path.startsWith(QLatin1String("rpc/"))) {
        const QString name = path.mid(4);
        const auto handler = m_rpcs.constFind(name);
        if (handler == m_rpcs.constEnd())
            return jsonAnswer(404, QJsonObject { { QStringLiteral("code"), QStringLiteral("PGRST202") },
                                         { QStringLiteral("message"), QStringLiteral("Could not find the function public.%1").arg(name) },
                                         { QStringLiteral("details"), QJsonValue() }, { QStringLiteral("hint"), QJsonValue() } });
        return (*handler)(request.json().object(), request);
    }

    if (!m_tables.contains(path))
        return jsonAnswer(404, QJsonObject { { QStringLiteral("code"), QStringLiteral("42P01") },
                                     { QStringLiteral("message"), QStringLiteral("relation \"public.%1\" does not exist").arg(path) },
                                     { QStringLiteral("details"), QJsonValue() }, { QStringLiteral("hint"), QJsonValue() } });
    // Since the table is known to exist, operator[] does not create one. The reference lets the
    // write methods below change the stored rows directly.
    QJsonArray& rows = m_tables[path];

    if (request.method == "GET" || request.method == "HEAD") {
        QList<QJsonObject> matched;
        for (const QJsonValue& value : rows)
            if (rowMatches(value.toObject(), request))
                matched.append(value.toObject());
        // The sort is stable, so rows that tie on all terms keep their table order. A term looks
        // like created_at.desc.nullslast, and later terms count only when the earlier ones are
        // equal.
        if (const auto order = request.queryValue(QStringLiteral("order"))) {
            const QStringList terms = order->split(QLatin1Char(','));
            std::stable_sort(matched.begin(), matched.end(), [&terms](const QJsonObject& a, const QJsonObject& b) {
                for (const QString& term : terms) {
                    const QStringList parts = term.split(QLatin1Char('.'));
                    const QString column = parts.value(0);
                    const bool descending = parts.contains(QStringLiteral("desc"));
                    const bool nullsFirst = parts.contains(QStringLiteral("nullsfirst"));
                    const bool nullsLast = parts.contains(QStringLiteral("nullslast"));
                    const bool leftNull = a.value(column).isNull() || a.value(column).isUndefined();
                    const bool rightNull = b.value(column).isNull() || b.value(column).isUndefined();
                    // Applies when nulls are placed explicitly and just one side is null. With
                    // nullslast, a null on the left gives true == false, so it does not go first,
                    // whatever the direction of the sort.
                    if ((nullsFirst || nullsLast) && leftNull != rightNull)
                        return leftNull == nullsFirst;
                    const QString left = text(a.value(column));
                    const QString right = text(b.value(column));
                    if (left == right)
                        continue;
                    return descending ? right < left : left < right;
                }
                return false;
            });
        }
        // Counted after filtering but before paging, because an exact count covers all matching
        // rows and not only the page.
        const qsizetype total = matched.size();
        const qsizetype offset = request.queryValue(QStringLiteral("offset")).value_or(QStringLiteral("0")).toLongLong();
        qsizetype limit = total;
        if (const auto limitText = request.queryValue(QStringLiteral("limit")))
            limit = limitText->toLongLong();
        QJsonArray page;
        // With 5 matches, offset 2 and limit 2 the loop takes the indexes 2 and 3. An offset
        // beyond the total yields an empty page and not an error.
        for (qsizetype i = offset; i < std::min(total, offset + limit); ++i)
            page.append(matched[i]);
        HttpResponse response = jsonAnswer(200, project(path, page, select));
        const qsizetype last = offset + page.size() - 1;
        const QByteArray range = page.isEmpty() ? "*" : QByteArray::number(offset) + '-' + QByteArray::number(last);
        response.withHeader("Content-Range", range + '/' + (prefer.contains("count=exact") ? QByteArray::number(total) : "*"));
        // The body goes only after the headers were worked out from the rows, so a HEAD request
        // still learns the count.
        if (request.method == "HEAD")
            response.body.clear();
        return response;
    }

    if (request.method == "POST") {
        const QJsonDocument document = request.json();
        // A single object is treated as a batch of one, so both body shapes share the loop below.
        QJsonArray incoming = document.isArray() ? document.array() : QJsonArray { document.object() };
        const bool merge = prefer.contains("resolution=merge-duplicates");
        const QStringList conflict = request.queryValue(QStringLiteral("on_conflict")).value_or(QStringLiteral("id")).split(QLatin1Char(','));
        QJsonArray written;
        // Each row is checked against the table as it stands, including rows that this request has
        // already added. Two equal keys in one batch therefore conflict or merge just like a key
        // stored earlier.
        for (const QJsonValue& value : incoming) {
            QJsonObject row = value.toObject();
            qsizetype existing = -1;
            for (qsizetype i = 0; i < rows.size(); ++i) {
                const QJsonObject other = rows[i].toObject();
                bool same = true;
                bool any = false;
                // All conflict columns must be present in the incoming row and equal to the stored
                // ones. A row without them, such as an insert that leaves out id, cannot conflict.
                for (const QString& column : conflict) {
                    if (!row.contains(column))
                        same = false;
                    else
                        any = true;
                    if (row.value(column) != other.value(column))
                        same = false;
                }
                if (same && any)
                    existing = i;
            }
            if (existing >= 0 && !merge)
                return jsonAnswer(409, QJsonObject {
                    { QStringLiteral("code"), QStringLiteral("23505") },
                    { QStringLiteral("message"), QStringLiteral("duplicate key value violates unique constraint \"%1_pkey\"").arg(path) },
                    { QStringLiteral("details"), QStringLiteral("Key already exists.") },
                    { QStringLiteral("hint"), QJsonValue() },
                });
            if (!row.contains(QLatin1String("id")))
                row.insert(QStringLiteral("id"), QStringLiteral("row-%1").arg(++m_counter));
            if (existing >= 0) {
                // An upsert overwrites only the columns present in row and keeps the position of
                // the stored row in the table.
                QJsonObject merged = rows[existing].toObject();
                for (auto it = row.begin(); it != row.end(); ++it)
                    merged.insert(it.key(), it.value());
                rows[existing] = merged;
                written.append(merged);
            } else {
                rows.append(row);
                written.append(row);
            }
        }
        if (!representation)
            return HttpResponse { 201, {}, {}, {}, false };
        return jsonAnswer(201, project(path, written, select));
    }

    // Both methods rebuild the table in one pass. Rows that do not match go to kept unchanged; a
    // matching one goes to touched, and for PATCH also to kept with its changes.
    if (request.method == "PATCH" || request.method == "DELETE") {
        const QJsonObject changes = request.json().object();
        QJsonArray touched;
        QJsonArray kept;
        for (const QJsonValue& value : rows) {
            QJsonObject row = value.toObject();
            // The filter sees the row before the changes, so a PATCH may alter the very column it
            // filters on.
            if (!rowMatches(row, request)) {
                kept.append(row);
                continue;
            }
            if (request.method == "PATCH") {
                for (auto it = changes.begin(); it != changes.end(); ++it)
                    row.insert(it.key(), it.value());
                kept.append(row);
            }
            touched.append(row);
        }
        // Assigned only after the loop, which is still reading rows. A DELETE leaves its matches
        // out of kept but can return them from touched.
        rows = kept;
        if (!representation)
            return HttpResponse { 204, {}, {}, {}, false };
        return jsonAnswer(200, project(path, touched, select));
    }
    return jsonAnswer(405, QJsonObject { { QStringLiteral("message"), QStringLiteral("method not allowed") } });
}

// Serves the stored objects. Errors go out as HTTP 400 with the real status as text in statusCode,
// so a client has to read the body to tell a missing object from a refused one.
HttpResponse FakeSupabase::handleStorage(const HttpRequest& request, const QString& path)
{
    const auto notFound = [] {
        return jsonAnswer(400, QJsonObject { { QStringLiteral("statusCode"), QStringLiteral("404") },
                                   { QStringLiteral("error"), QStringLiteral("not_found") },
                                   { QStringLiteral("message"), QStringLiteral("Object not found") } });
    };
    const QByteArray bearer = request.header("authorization").mid(7);
    if (bearer != anonKey && !m_accessTokens.contains(QString::fromUtf8(bearer)))
        return jsonAnswer(400, QJsonObject { { QStringLiteral("statusCode"), QStringLiteral("403") },
                                   { QStringLiteral("error"), QStringLiteral("Unauthorized") },
                                   { QStringLiteral("message"), QStringLiteral("invalid signature") } });

    QString rest;
    QString route;
    // The longer prefixes have to come first, because object/ also matches the info and sign
    // paths. A path with none of them leaves route empty and ends at the last notFound().
    for (const char* prefix : { "object/info/", "object/sign/", "object/" }) {
        if (path.startsWith(QLatin1String(prefix))) {
            route = QString::fromLatin1(prefix);
            rest = path.mid(route.size());
            break;
        }
    }
    // The first slash ends the bucket name: photos/a/b.png gives the bucket photos and the object
    // a/b.png. Without a slash the rest is the bucket alone, the form used for deleting and for
    // signing several objects.
    const qsizetype slash = rest.indexOf(QLatin1Char('/'));
    const QString bucketName = slash < 0 ? rest : rest.left(slash);
    const QString objectPath = slash < 0 ? QString() : rest.mid(slash + 1);
    QMap<QString, Object>& objects = m_buckets[bucketName];
    const QJsonObject body = request.json().object();

    const auto describe = [&bucketName](const QString& name, const Object& object) {
        return QJsonObject {
            { QStringLiteral("name"), name },
            { QStringLiteral("bucket_id"), bucketName },
            { QStringLiteral("size"), object.data.size() },
            { QStringLiteral("content_type"), QString::fromUtf8(object.contentType) },
            { QStringLiteral("cache_control"), QString::fromUtf8(object.cacheControl) },
        };
    };
    // The result depends only on bucket and name, so tests can predict it. For a/b.png, 7
    // characters long, in photos it is /object/sign/photos/a/b.png?token=signed-7.
    const auto signedPath = [&bucketName](const QString& name) {
        return QStringLiteral("/object/sign/%1/%2?token=signed-%3").arg(bucketName, name, QString::number(name.size()));
    };

    if (route == QLatin1String("object/") && request.method == "POST") {
        // Replacing an object takes an x-upsert header of exactly true; otherwise the stored one
        // stays as it was.
        if (objects.contains(objectPath) && request.header("x-upsert") != "true")
            return jsonAnswer(400, QJsonObject { { QStringLiteral("statusCode"), QStringLiteral("409") },
                                       { QStringLiteral("error"), QStringLiteral("Duplicate") },
                                       { QStringLiteral("message"), QStringLiteral("The resource already exists") } });
        objects.insert(objectPath, { request.body, request.header("content-type"), request.header("cache-control") });
        return jsonAnswer(200, QJsonObject { { QStringLiteral("Key"), bucketName + QLatin1Char('/') + objectPath },
                                   { QStringLiteral("Id"), QStringLiteral("obj-%1").arg(++m_counter) } });
    }
    if (route == QLatin1String("object/") && request.method == "GET") {
        if (!objects.contains(objectPath))
            return notFound();
        const Object& object = objects[objectPath];
        HttpResponse response;
        response.body = object.data;
        response.headers.append(std::pair<QByteArray, QByteArray>("Content-Type", object.contentType));
        return response;
    }
    if (route == QLatin1String("object/") && request.method == "DELETE") {
        QJsonArray removed;
        // The entries are compared as full object names, despite the key's name. Names that are
        // not stored are skipped, so the answer lists only what was removed.
        for (const QJsonValue& value : body.value(QLatin1String("prefixes")).toArray()) {
            const QString name = value.toString();
            if (objects.contains(name)) {
                // The description has to be made before remove(), since it reads the object's size
                // and types.
                removed.append(describe(name, objects[name]));
                objects.remove(name);
            }
        }
        return jsonAnswer(200, removed);
    }
    if (route == QLatin1String("object/info/")) {
        if (!objects.contains(objectPath))
            return notFound();
        return jsonAnswer(200, describe(objectPath, objects[objectPath]));
    }
    if (route == QLatin1String("object/sign/") && !objectPath.isEmpty()) {
        if (!objects.contains(objectPath))
            return notFound();
        return jsonAnswer(200, QJsonObject { { QStringLiteral("signedURL"), signedPath(objectPath) } });
    }
    // Signs a batch. The answer has one entry per requested path in the same order, and a missing
    // object sets the error of its own entry without failing the others.
    if (route == QLatin1String("object/sign/")) {
        QJsonArray answers;
        for (const QJsonValue& value : body.value(QLatin1String("paths")).toArray()) {
            const QString name = value.toString();
            const bool present = objects.contains(name);
            answers.append(QJsonObject {
                { QStringLiteral("path"), name },
                { QStringLiteral("error"), present ? QJsonValue() : QJsonValue(QStringLiteral("Either the object does not exist or you do not have access to it")) },
                { QStringLiteral("signedURL"), present ? QJsonValue(signedPath(name)) : QJsonValue() },
            });
        }
        return jsonAnswer(200, answers);
    }
    return notFound();
}

} // namespace TestSupport
