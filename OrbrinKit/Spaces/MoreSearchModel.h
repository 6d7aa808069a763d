#pragma once

#include "OrbrinCore/API/OrbrinError.h"
#include "OrbrinCore/Repositories/SearchRepository.h"
#include "OrbrinKit/Workplace/Workplace.h"
#include "SupabaseClient/Cancellation.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

namespace Supabase {
class Clock;
}

// The search panel's model: the query, and the server's tasks for it. A new
// query cancels the search in progress; the server is asked 0.25 s after the
// last change, only for queries of at least 2 characters. Main thread.
class MoreSearchModel final : public QObject {
    Q_OBJECT

public:
    static constexpr int taskLimit = 30;

    MoreSearchModel(Workplace workplace, Supabase::Clock* clock, QObject* parent = nullptr);
    ~MoreSearchModel() override;

    const QString& query() const { return m_query; }
    void setQuery(const QString& query);
    const QList<TaskSearchHit>& tasks() const { return m_tasks; }
    bool searching() const { return m_searching; }
    const std::optional<OrbrinError>& error() const { return m_error; }
    const Workplace& workplace() const { return m_workplace; }

    // Whether the query holds more than white space.
    bool hasQuery() const;
    // The workplace's active spaces whose name holds the query; none without one.
    QList<Space> spaces() const;

signals:
    void changed();

private:
    void queryChanged();
    static QCoro::Task<> search(QPointer<MoreSearchModel> self, QString query, Workplace workplace,
                                Supabase::Clock* clock, Supabase::CancelToken token);

    Workplace m_workplace;
    Supabase::Clock* m_clock;
    QString m_query;
    QList<TaskSearchHit> m_tasks;
    bool m_searching = false;
    std::optional<OrbrinError> m_error;
    std::unique_ptr<Supabase::CancellationSource> m_pending;
};
