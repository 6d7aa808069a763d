#pragma once

// A clock that moves only when the test says so. Timers fire inside advance(),
// in the order they fall due.

#include "SupabaseClient/Clock.h"

#include <QDateTime>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace TestSupport {

class ManualClock final : public Supabase::Clock {
public:
    explicit ManualClock(QDateTime start = QDateTime(QDate(2027, 1, 15), QTime(10, 0), Qt::UTC));

    QDateTime now() const override { return m_start.addMSecs(m_elapsed.count()); }
    std::chrono::milliseconds monotonic() const override { return m_elapsed; }
    Supabase::TimerHandle singleShot(std::chrono::milliseconds delay, std::function<void()> callback) override;

    // Moves time forward, firing every timer that falls due on the way
    // (advance(0ms) fires the timers that are due now).
    void advance(std::chrono::milliseconds step);
    int pendingTimers() const { return static_cast<int>(m_timers->size()); }
    // Time until the next timer falls due, if any.
    std::optional<std::chrono::milliseconds> nextDue() const;

private:
    struct Key {
        std::chrono::milliseconds due;
        quint64 order;
        bool operator<(const Key& other) const
        {
            return due < other.due || (due == other.due && order < other.order);
        }
    };
    QDateTime m_start;
    std::chrono::milliseconds m_elapsed { 0 };
    quint64 m_nextOrder = 0;
    std::shared_ptr<std::map<Key, std::function<void()>>> m_timers;
};

} // namespace TestSupport
