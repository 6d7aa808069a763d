#pragma once

#include <QtGlobal>

#include <functional>

class QObject;

// Time as the design components see it: a continuous monotonic clock and
// single-shot timers. The system clock runs on QTimer; tests drive a manual one.
class DesignClock {
public:
    virtual ~DesignClock() = default;

    // Milliseconds on a clock that keeps counting while the computer sleeps.
    virtual qint64 nowMs() const = 0;

    // Calls `fn` once after `ms`, unless `context` has been destroyed by then.
    virtual void singleShot(qint64 ms, QObject* context, std::function<void()> fn) = 0;

    static DesignClock& system();
};

// A clock that only moves when told to; fires due timers in order of their time.
class ManualDesignClock final : public DesignClock {
public:
    ManualDesignClock();
    ~ManualDesignClock() override;

    qint64 nowMs() const override;
    void singleShot(qint64 ms, QObject* context, std::function<void()> fn) override;

    void advance(qint64 ms);
    int pendingTimers() const;

private:
    struct Private;
    Private* d;
};
