#pragma once

#include "OrbrinCore/Time/RunningTimer.h"

#include <QCoroTask>

#include <optional>

class Backend;

// The running time-tracking timer on the own API.
class TimeRepository {
public:
    struct Stopped {
        std::optional<qint64> minutes;
        std::optional<bool> discarded;
        bool operator==(const Stopped&) const = default;
    };

    explicit TimeRepository(const Backend& backend) : m_backend(backend) { }

    // None when nothing runs or the start time does not read.
    QCoro::Task<std::optional<RunningTimer>> running() const;
    QCoro::Task<Stopped> stopTimer() const;

private:
    const Backend& m_backend;
};
