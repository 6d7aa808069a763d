#pragma once

#include <QCoroSignal>
#include <QCoroTask>
#include <QObject>

namespace Supabase::Internal {

// A one-shot wake-up for a waiting coroutine. fire() before wait() is kept,
// so a wake-up is never lost.
class Notifier : public QObject {
    Q_OBJECT
public:
    void fire()
    {
        m_fired = true;
        emit fired();
    }
    bool hasFired() const { return m_fired; }
    void reset() { m_fired = false; }

    QCoro::Task<> wait()
    {
        if (!m_fired)
            co_await qCoro(this, &Notifier::fired);
    }

signals:
    void fired();

private:
    bool m_fired = false;
};

} // namespace Supabase::Internal

#include "SupabaseClient/Auth/AuthTypes.h"

#include <exception>
#include <optional>

namespace Supabase::Internal {

// One refresh of the session that several callers wait for.
class RefreshFlight : public QObject {
    Q_OBJECT
public:
    bool done = false;
    std::optional<Session> session;
    std::exception_ptr error;

    void finish()
    {
        done = true;
        emit finished();
    }

signals:
    void finished();
};

} // namespace Supabase::Internal
