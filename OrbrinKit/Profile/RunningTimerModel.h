#pragma once

// Whether the signed-in person has a time-tracking timer running, and its
// stop. Main thread only; changed() fires only on a real change (and on every
// refresh, which replaces the workplace).

#include "OrbrinCore/API/OrbrinError.h"
#include "OrbrinCore/Time/RunningTimer.h"
#include "OrbrinKit/Workplace/Workplace.h"

#include <QCoroTask>
#include <QObject>

#include <memory>
#include <optional>

class RunningTimerModel final : public QObject {
    Q_OBJECT
public:
    explicit RunningTimerModel(QObject* parent = nullptr);
    ~RunningTimerModel() override;

    const std::optional<RunningTimer>& running() const { return m_running; }
    bool busy() const { return m_busy; }
    const std::optional<OrbrinError>& error() const { return m_error; }
    void setError(std::optional<OrbrinError> error) { set(m_error, std::move(error)); }
    // Some(none): the stopped time was discarded; some(n): n minutes recorded.
    const std::optional<std::optional<qint64>>& lastStopped() const { return m_lastStopped; }
    int stops() const { return m_stops; }
    bool tracksTimer() const { return m_tracksTimer; }
    const std::optional<Workplace>& workplace() const { return m_workplace; }

    // False when the running timer could not be fetched; never fails.
    QCoro::Task<bool> refresh(Workplace workplace);
    QCoro::Task<> stop();
    void apply(std::optional<RunningTimer> timer) { set(m_running, std::move(timer)); }

signals:
    void changed();

private:
    template <class T>
    void set(T& member, T value)
    {
        if (member == value)
            return;
        member = std::move(value);
        emit changed();
    }

    std::optional<RunningTimer> m_running;
    bool m_busy = false;
    std::optional<OrbrinError> m_error;
    std::optional<std::optional<qint64>> m_lastStopped;
    int m_stops = 0;
    bool m_tracksTimer = false;
    std::optional<Workplace> m_workplace;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
