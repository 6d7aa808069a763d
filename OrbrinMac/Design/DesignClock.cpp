/*
 * Supplies time and single-shot timers, either from Qt or from a list that moves by hand. The
 * manual clock queues each callback with its due time and runs the due ones inside advance, on the
 * caller's stack.
 */
#include "OrbrinMac/Design/DesignClock.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace {

class SystemDesignClock final : public DesignClock {
public:
    SystemDesignClock() { timer.start(); }

    qint64 nowMs() const override { return timer.elapsed(); }

    void singleShot(qint64 ms, QObject* context, std::function<void()> fn) override
    {
        QTimer::singleShot(std::chrono::milliseconds(ms), Qt::PreciseTimer, context, std::move(fn));
    }

private:
    QElapsedTimer timer;
};

} // namespace

DesignClock& DesignClock::system()
{
    static SystemDesignClock clock;
    return clock;
}

struct ManualDesignClock::Private {
    struct Pending {
        qint64 due;
        // Breaks ties, so timers due at the same moment fire in the order they were set.
        quint64 order;
        QPointer<QObject> context;
        // Tells a timer set without a context, which must fire, from one whose context has since
        // been destroyed.
        bool hadContext;
        std::function<void()> fn;
    };
    qint64 now = 0;
    quint64 nextOrder = 0;
    std::vector<Pending> pending;
};

ManualDesignClock::ManualDesignClock()
    : d(new Private)
{
}

ManualDesignClock::~ManualDesignClock() { delete d; }

qint64 ManualDesignClock::nowMs() const { return d->now; }

void ManualDesignClock::singleShot(qint64 ms, QObject* context, std::function<void()> fn)
{
    d->pending.push_back({d->now + std::max<qint64>(ms, 0), d->nextOrder++, context, context != nullptr, std::move(fn)});
}

void ManualDesignClock::advance(qint64 ms)
{
    const qint64 target = d->now + ms;
    for (;;) {
        auto next = std::min_element(d->pending.begin(), d->pending.end(), [](const auto& a, const auto& b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
        if (next == d->pending.end() || next->due > target)
            break;
        // The entry leaves the list before its callback runs, since the callback may add a timer
        // and reallocate the vector.
        Private::Pending fired = std::move(*next);
        d->pending.erase(next);
        // Time stops at each due moment. With advance(100) from 0, a callback at 30 that asks for
        // 50 more is due at 80 and still fires in this call.
        d->now = fired.due;
        if (fired.hadContext && !fired.context)
            continue;
        fired.fn();
    }
    d->now = target;
}

int ManualDesignClock::pendingTimers() const
{
    return static_cast<int>(std::count_if(d->pending.begin(), d->pending.end(),
        [](const auto& p) { return !p.hadContext || p.context; }));
}
