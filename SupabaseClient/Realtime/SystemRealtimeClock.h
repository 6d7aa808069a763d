#pragma once

#include "SupabaseClient/Realtime/RealtimeClock.h"

#include <QElapsedTimer>

namespace Supabase {

// The real clock: QElapsedTimer for the time, QTimer for the timers.
class SystemRealtimeClock final : public RealtimeClock {
public:
    SystemRealtimeClock();

    std::chrono::milliseconds now() const override;
    [[nodiscard]] std::unique_ptr<Timer> singleShot(std::chrono::milliseconds delay,
                                                    std::function<void()> callback) override;

private:
    QElapsedTimer m_elapsed;
};

} // namespace Supabase
