#pragma once

// Builds one request of the REST (PostgREST) service: a table read or write,
// or a procedure call, with filters, order, paging and count.
//
//     auto answer = co_await client.from("tasks")
//                       .select("id, seq, title")
//                       .eq("workspace_id", spaceId)
//                       .isNull("deleted_at")
//                       .order("due_on", true, Supabase::Nulls::last)
//                       .range(0, 499)
//                       .execute(token);
//     answer.body   // the raw rows, verbatim
//
// Filter values are written as PostgREST text and percent-encoded on the way
// out; `or_` and `filter` take raw PostgREST text.

#include "SupabaseClient/Cancellation.h"
#include "SupabaseClient/Internal/Context.h"

#include <QByteArray>
#include <QCoroTask>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace Supabase {

class AuthClient;

enum class Count { exact, planned, estimated };

enum class Nulls { serverDefault, first, last };

// A value in a filter, written as PostgREST text.
class FilterValue {
public:
    FilterValue(const QString& text)
        : m_text(text)
    {
    }
    FilterValue(const char* text)
        : m_text(QString::fromUtf8(text))
    {
    }
    FilterValue(bool value)
        : m_text(value ? QStringLiteral("true") : QStringLiteral("false"))
    {
    }
    FilterValue(int value)
        : m_text(QString::number(value))
    {
    }
    FilterValue(qint64 value)
        : m_text(QString::number(value))
    {
    }
    FilterValue(double value);
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

struct PostgrestResponse {
    int status = 0;
    QByteArray body;                  // verbatim; empty for head requests
    std::optional<qint64> count;      // when a count was asked for
    Internal::Headers headers;

    QJsonDocument json() const { return QJsonDocument::fromJson(body); }
    // The body is the JSON literal null (not an empty array).
    bool isNull() const { return body.trimmed() == "null"; }
};

namespace Internal {
struct RestContext {
    Context context;
    QPointer<AuthClient> auth;
};
} // namespace Internal

class QueryBuilder {
public:
    QueryBuilder(std::shared_ptr<const Internal::RestContext> rest, QString relativePath);

    // ---- the operation (a read unless one of the writes is chosen)
    // For a read: the columns to fetch. After a write: the columns to return
    // (asks for the written rows back).
    QueryBuilder& select(const QString& columns = QStringLiteral("*"));
    // Rows are not sent back, only the count (HEAD).
    QueryBuilder& head();
    QueryBuilder& count(Count kind = Count::exact);
    // One row (object) or several (array); several rows name the union of their columns.
    QueryBuilder& insert(const QJsonValue& values, bool defaultToNull = true);
    QueryBuilder& upsert(const QJsonValue& values, const QString& onConflict = {}, bool ignoreDuplicates = false,
        bool defaultToNull = true);
    QueryBuilder& update(const QJsonObject& values);
    QueryBuilder& remove();

    // ---- filters
    QueryBuilder& eq(const QString& column, const FilterValue& value);
    QueryBuilder& neq(const QString& column, const FilterValue& value);
    QueryBuilder& gt(const QString& column, const FilterValue& value);
    QueryBuilder& gte(const QString& column, const FilterValue& value);
    QueryBuilder& lt(const QString& column, const FilterValue& value);
    QueryBuilder& lte(const QString& column, const FilterValue& value);
    QueryBuilder& like(const QString& column, const QString& pattern);
    QueryBuilder& ilike(const QString& column, const QString& pattern);
    // value: "null", "true", "false" or "unknown".
    QueryBuilder& is(const QString& column, const QString& value);
    QueryBuilder& isNull(const QString& column) { return is(column, QStringLiteral("null")); }
    QueryBuilder& notNull(const QString& column) { return not_(column, QStringLiteral("is"), QStringLiteral("null")); }
    // Values holding ',', '(' or ')' are double-quoted; repeated values are sent once.
    QueryBuilder& in(const QString& column, const QStringList& values);
    QueryBuilder& notIn(const QString& column, const QStringList& values);
    // column=not.<op>.<value>; value is raw PostgREST text ("(done,cancelled)").
    QueryBuilder& not_(const QString& column, const QString& op, const QString& value);
    // or=(<filters>), raw PostgREST text; on a referenced table: <table>.or=(...).
    QueryBuilder& or_(const QString& filters, const QString& referencedTable = {});
    // column=<op>.<value>, raw.
    QueryBuilder& filter(const QString& column, const QString& op, const QString& value);

    // ---- shape of the answer
    // Several calls order by several columns, in call order.
    QueryBuilder& order(const QString& column, bool ascending = true, Nulls nulls = Nulls::serverDefault,
        const QString& referencedTable = {});
    QueryBuilder& limit(qint64 count, const QString& referencedTable = {});
    // Rows from..to, both included.
    QueryBuilder& range(qint64 from, qint64 to, const QString& referencedTable = {});

    // Sends the request. Throws PostgrestError for an error answer,
    // NetworkError, Cancelled.
    QCoro::Task<PostgrestResponse> execute(CancelToken token = {}) const;

    // The request as it would be sent (without the auth headers).
    QByteArray method() const { return m_method; }
    const Internal::QueryItems& query() const { return m_query; }

    struct State {
        std::shared_ptr<const Internal::RestContext> rest;
        QString relativePath;
        QByteArray method = "GET";
        Internal::QueryItems query;
        QStringList prefer;
        std::optional<QByteArray> body;
    };

private:
    QueryBuilder& append(const QString& name, const QString& value);
    void setQuery(const QString& name, const QString& value);
    QString queryValue(const QString& name) const;
    void setColumns(const QJsonValue& values);

    std::shared_ptr<const Internal::RestContext> m_rest;
    QString m_relativePath;
    QByteArray m_method = "GET";
    Internal::QueryItems m_query;
    QStringList m_prefer;
    std::optional<QByteArray> m_body;
};

// The cleaned select text: blanks outside double quotes removed.
QString cleanSelect(const QString& columns);
// An in-list "(a,b,"c,d")".
QString inList(const QStringList& values);

} // namespace Supabase
