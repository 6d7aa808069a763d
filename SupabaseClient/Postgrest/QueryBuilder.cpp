/*
 * Collects a PostgREST request through chained calls and sends it as one HTTP exchange. The
 * chained methods only change the method, query items, Prefer entries and body held by the
 * builder; nothing goes out until execute() copies them into a State for run(). Filters are
 * appended, so several may apply to one column, while select, order, limit and offset each keep a
 * single item per name. Values stay unencoded in the builder and are percent-encoded when run()
 * builds the URL. An answer of 400 or above becomes a PostgrestError, others a PostgrestResponse.
 */
#include "SupabaseClient/Postgrest/QueryBuilder.h"

#include "SupabaseClient/Auth/AuthClient.h"
#include "SupabaseClient/Errors.h"

#include <QJsonArray>
#include <QLocale>
#include <QSet>

namespace Supabase {

namespace {

QString countText(Count kind)
{
    switch (kind) {
    case Count::exact: return QString::fromLatin1("exact");
    case Count::planned: return QString::fromLatin1("planned");
    case Count::estimated: return QString::fromLatin1("estimated");
    }
    return QString::fromLatin1("exact");
}

std::optional<qint64> parseCount(const QByteArray& contentRange)
{
    const qsizetype slash = contentRange.lastIndexOf('/');
    if (slash < 0)
        return std::nullopt;
    bool ok = false;
    const qint64 total = contentRange.mid(slash + 1).trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return total;
}

// Builds the exception for an error answer. A body that is not a JSON object, such as a proxy's
// HTML page, supplies its first 500 bytes as the message, while the complete body is kept in the
// exception.
PostgrestError errorFrom(const Internal::Response& response)
{
    QJsonParseError parseError {};
    const QJsonDocument document = QJsonDocument::fromJson(response.body, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return PostgrestError(response.status, {}, QString::fromUtf8(response.body.left(500)), {}, {}, response.body);
    const QJsonObject object = document.object();
    // A field that is absent, null or not a string reads as empty, so a null hint needs no special
    // case.
    const auto text = [&object](const char* key) {
        const QJsonValue value = object.value(QLatin1String(key));
        return value.isString() ? value.toString() : QString();
    };
    return PostgrestError(response.status, text("code"), text("message"), text("details"), text("hint"), response.body);
}

// Takes the state by value so that the coroutine frame owns it across each suspension; the context
// reference below stays valid because state.rest shares ownership of it.
QCoro::Task<PostgrestResponse> run(QueryBuilder::State state, CancelToken token)
{
    const Internal::Context& context = state.rest->context;
    QString bearer = context.key;
    // The project key serves as bearer when there is no auth client, or when it has been destroyed
    // and the QPointer has become null.
    if (state.rest->auth)
        bearer = co_await state.rest->auth->bearerToken(token);

    Internal::Request request;
    request.method = state.method;
    request.url = Internal::buildUrl(context.url, Internal::encodePath(state.relativePath), state.query);
    // Global headers go in first, so the headers set below replace a global one of the same name,
    // whatever its case.
    request.headers = context.headers;
    Internal::setHeader(request.headers, "apikey", context.key.toUtf8());
    Internal::setHeader(request.headers, "Authorization", "Bearer " + bearer.toUtf8());
    // PostgREST takes the schema from Accept-Profile for GET and HEAD and from Content-Profile for
    // the other methods.
    const bool reads = state.method == "GET" || state.method == "HEAD";
    if (!context.schema.isEmpty())
        Internal::setHeader(request.headers, reads ? "Accept-Profile" : "Content-Profile", context.schema.toUtf8());
    if (!reads)
        Internal::setHeader(request.headers, "Content-Type", "application/json");
    if (!state.prefer.isEmpty())
        Internal::setHeader(request.headers, "Prefer", state.prefer.join(QLatin1Char(',')).toUtf8());
    if (state.body)
        request.body = *state.body;

    const Internal::Response response = co_await Internal::send(context.transport, request, token);
    if (response.status >= 400)
        throw errorFrom(response);
    PostgrestResponse answer;
    answer.status = response.status;
    answer.body = response.body;
    answer.headers = response.headers;
    // The count is read only if count() asked for it; otherwise it stays unset even when the
    // answer has a Content-Range header.
    if (state.prefer.join(QLatin1Char(',')).contains(QLatin1String("count=")))
        answer.count = parseCount(response.header("Content-Range"));
    co_return answer;
}

} // namespace

// Writes the fewest digits that still read back as the same double, so 0.1 is sent as "0.1" and
// not "0.10000000000000001".
FilterValue::FilterValue(double value)
    : m_text(QString::number(value, 'g', QLocale::FloatingPointShortest))
{
}

// Each double quote flips the quoted state and is itself kept: id, "first name" becomes id,"first
// name". After an unclosed quote the remaining blanks are kept.
QString cleanSelect(const QString& columns)
{
    QString cleaned;
    cleaned.reserve(columns.size());
    bool quoted = false;
    for (const QChar c : columns) {
        if (c.isSpace() && !quoted)
            continue;
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        cleaned += c;
    }
    return cleaned;
}

// The set only detects repeats, so first-seen order is kept: a, b, a and "c,d" give (a,b,"c,d").
// Without the quotes the comma would split the last value in two. An empty list gives "()".
QString inList(const QStringList& values)
{
    QStringList cleaned;
    QSet<QString> seen;
    for (const QString& value : values) {
        if (seen.contains(value))
            continue;
        seen.insert(value);
        const bool reserved = value.contains(QLatin1Char(',')) || value.contains(QLatin1Char('('))
            || value.contains(QLatin1Char(')'));
        cleaned << (reserved ? QLatin1Char('"') + value + QLatin1Char('"') : value);
    }
    return QLatin1Char('(') + cleaned.join(QLatin1Char(',')) + QLatin1Char(')');
}

QueryBuilder::QueryBuilder(std::shared_ptr<const Internal::RestContext> rest, QString relativePath)
    : m_rest(std::move(rest))
    , m_relativePath(std::move(relativePath))
{
}

// Adds an item even if the name is already present, so gte and lt on one column are both sent and
// bound a range.
QueryBuilder& QueryBuilder::append(const QString& name, const QString& value)
{
    m_query.append({ name, value });
    return *this;
}

// Overwrites the first item of that name, or appends one, for parameters that must appear once.
void QueryBuilder::setQuery(const QString& name, const QString& value)
{
    for (auto& item : m_query) {
        if (item.first == name) {
            item.second = value;
            return;
        }
    }
    m_query.append({ name, value });
}

QString QueryBuilder::queryValue(const QString& name) const
{
    for (const auto& item : m_query)
        if (item.first == name)
            return item.second;
    return {};
}

QueryBuilder& QueryBuilder::select(const QString& columns)
{
    setQuery(QString::fromLatin1("select"), cleanSelect(columns));
    // The method is examined at the time of this call, so select() must follow insert, upsert,
    // update or remove to ask for the written rows; called earlier, it only sets the select
    // parameter.
    if (m_method != "GET" && m_method != "HEAD")
        m_prefer.append(QString::fromLatin1("return=representation"));
    return *this;
}

QueryBuilder& QueryBuilder::head()
{
    m_method = "HEAD";
    return *this;
}

QueryBuilder& QueryBuilder::count(Count kind)
{
    m_prefer.append(QString::fromLatin1("count=") + countText(kind));
    return *this;
}

// Names the union of the keys of all rows, so that rows with different keys can go in one request.
// QJsonObject iterates in key order: [{"b":1,"a":2},{"c":3}] gives "a","b","c". A single object or
// an array without keys sets no parameter.
void QueryBuilder::setColumns(const QJsonValue& values)
{
    if (!values.isArray())
        return;
    QStringList columns;
    QSet<QString> seen;
    for (const QJsonValue& row : values.toArray()) {
        const QJsonObject object = row.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (seen.contains(it.key()))
                continue;
            seen.insert(it.key());
            columns << QLatin1Char('"') + it.key() + QLatin1Char('"');
        }
    }
    if (!columns.isEmpty())
        setQuery(QString::fromLatin1("columns"), columns.join(QLatin1Char(',')));
}

QueryBuilder& QueryBuilder::insert(const QJsonValue& values, bool defaultToNull)
{
    m_method = "POST";
    // Asks PostgREST to fill a column that a row lacks with the column's default instead of null.
    if (!defaultToNull)
        m_prefer.append(QString::fromLatin1("missing=default"));
    setColumns(values);
    // QJsonDocument takes an array or an object, hence the two branches; a value that is neither
    // is sent as an empty object.
    m_body = values.isArray() ? QJsonDocument(values.toArray()).toJson(QJsonDocument::Compact)
                              : QJsonDocument(values.toObject()).toJson(QJsonDocument::Compact);
    return *this;
}

QueryBuilder& QueryBuilder::upsert(const QJsonValue& values, const QString& onConflict, bool ignoreDuplicates,
    bool defaultToNull)
{
    m_method = "POST";
    // On a conflicting row, ignore-duplicates leaves the stored row as it is and merge-duplicates
    // updates it.
    m_prefer.append(ignoreDuplicates ? QString::fromLatin1("resolution=ignore-duplicates")
                                     : QString::fromLatin1("resolution=merge-duplicates"));
    // Without the parameter, PostgREST detects conflicts on the primary key.
    if (!onConflict.isEmpty())
        setQuery(QString::fromLatin1("on_conflict"), onConflict);
    if (!defaultToNull)
        m_prefer.append(QString::fromLatin1("missing=default"));
    setColumns(values);
    m_body = values.isArray() ? QJsonDocument(values.toArray()).toJson(QJsonDocument::Compact)
                              : QJsonDocument(values.toObject()).toJson(QJsonDocument::Compact);
    return *this;
}

// The rows to change are chosen by the filters alone, added before or after this call; with none,
// the request carries no condition. The same holds for remove().
QueryBuilder& QueryBuilder::update(const QJsonObject& values)
{
    m_method = "PATCH";
    m_body = QJsonDocument(values).toJson(QJsonDocument::Compact);
    return *this;
}

QueryBuilder& QueryBuilder::remove()
{
    m_method = "DELETE";
    return *this;
}

QueryBuilder& QueryBuilder::eq(const QString& column, const FilterValue& value)
{
    return append(column, QString::fromLatin1("eq.") + value.text());
}

QueryBuilder& QueryBuilder::neq(const QString& column, const FilterValue& value)
{
    return append(column, QString::fromLatin1("neq.") + value.text());
}

QueryBuilder& QueryBuilder::gt(const QString& column, const FilterValue& value)
{
    return append(column, QString::fromLatin1("gt.") + value.text());
}

QueryBuilder& QueryBuilder::gte(const QString& column, const FilterValue& value)
{
    return append(column, QString::fromLatin1("gte.") + value.text());
}

QueryBuilder& QueryBuilder::lt(const QString& column, const FilterValue& value)
{
    return append(column, QString::fromLatin1("lt.") + value.text());
}

QueryBuilder& QueryBuilder::lte(const QString& column, const FilterValue& value)
{
    return append(column, QString::fromLatin1("lte.") + value.text());
}

QueryBuilder& QueryBuilder::like(const QString& column, const QString& pattern)
{
    return append(column, QString::fromLatin1("like.") + pattern);
}

QueryBuilder& QueryBuilder::ilike(const QString& column, const QString& pattern)
{
    return append(column, QString::fromLatin1("ilike.") + pattern);
}

QueryBuilder& QueryBuilder::is(const QString& column, const QString& value)
{
    return append(column, QString::fromLatin1("is.") + value);
}

QueryBuilder& QueryBuilder::in(const QString& column, const QStringList& values)
{
    return append(column, QString::fromLatin1("in.") + inList(values));
}

QueryBuilder& QueryBuilder::notIn(const QString& column, const QStringList& values)
{
    return append(column, QString::fromLatin1("not.in.") + inList(values));
}

// The operator and value go out as given, so "status", "in", "(done,cancelled)" gives
// status=not.in.(done,cancelled).
QueryBuilder& QueryBuilder::not_(const QString& column, const QString& op, const QString& value)
{
    return append(column, QString::fromLatin1("not.") + op + QLatin1Char('.') + value);
}

// The outer parentheses are added here, so pass "a.eq.1,b.eq.2" without them. A second call adds
// another group, and PostgREST requires both groups to hold.
QueryBuilder& QueryBuilder::or_(const QString& filters, const QString& referencedTable)
{
    const QString key = referencedTable.isEmpty() ? QString::fromLatin1("or") : referencedTable + QString::fromLatin1(".or");
    return append(key, QLatin1Char('(') + filters + QLatin1Char(')'));
}

QueryBuilder& QueryBuilder::filter(const QString& column, const QString& op, const QString& value)
{
    return append(column, op + QLatin1Char('.') + value);
}

QueryBuilder& QueryBuilder::order(const QString& column, bool ascending, Nulls nulls, const QString& referencedTable)
{
    const QString key
        = referencedTable.isEmpty() ? QString::fromLatin1("order") : referencedTable + QString::fromLatin1(".order");
    QString term = column + (ascending ? QString::fromLatin1(".asc") : QString::fromLatin1(".desc"));
    if (nulls == Nulls::first)
        term += QString::fromLatin1(".nullsfirst");
    else if (nulls == Nulls::last)
        term += QString::fromLatin1(".nullslast");
    // Later terms are joined to the existing item because the sort lives in one parameter: due_on
    // ascending with nulls last, then id descending, gives "due_on.asc.nullslast,id.desc".
    const QString existing = queryValue(key);
    setQuery(key, existing.isEmpty() ? term : existing + QLatin1Char(',') + term);
    return *this;
}

// A repeated call replaces the earlier limit for the same table and leaves an offset set by
// range() in place.
QueryBuilder& QueryBuilder::limit(qint64 count, const QString& referencedTable)
{
    const QString key = referencedTable.isEmpty() ? QString::fromLatin1("limit") : referencedTable + QString::fromLatin1(".limit");
    setQuery(key, QString::number(count));
    return *this;
}

QueryBuilder& QueryBuilder::range(qint64 from, qint64 to, const QString& referencedTable)
{
    const QString prefix = referencedTable.isEmpty() ? QString() : referencedTable + QLatin1Char('.');
    setQuery(prefix + QString::fromLatin1("offset"), QString::number(from));
    // Both ends count, hence the + 1: 0 to 499 gives offset 0 and limit 500. This is the same item
    // that limit() writes, so the later of the two calls decides it.
    setQuery(prefix + QString::fromLatin1("limit"), QString::number(to - from + 1));
    return *this;
}

// Leaves the builder unchanged, so it can be executed again or extended for a further request.
QCoro::Task<PostgrestResponse> QueryBuilder::execute(CancelToken token) const
{
    // The state is copied into the running request, so the builder may go away.
    return run(State { m_rest, m_relativePath, m_method, m_query, m_prefer, m_body }, std::move(token));
}

} // namespace Supabase
