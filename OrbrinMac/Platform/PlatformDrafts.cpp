/*
 * Runs editor savers side by side under one shared time limit and reports once when they have all
 * returned. Each run lives in shared state held by its saver coroutines, while the limit timer
 * holds only a weak reference. Passing the limit merely requests cancellation, so a saver that
 * ignores its token still delays the final callback.
 */
#include "OrbrinMac/Platform/PlatformDrafts.h"

#include <QObject>

#include <memory>

namespace {

struct SaveRun {
    Supabase::CancellationSource source;
    Supabase::TimerHandle limit;
    qsizetype remaining = 0;
    std::function<void()> finished;

    void oneDone()
    {
        // Three savers count 2, 1, 0, and only the last gets past this line.
        if (--remaining > 0)
            return;
        limit.cancel();
        if (auto done = std::exchange(finished, nullptr))
            done();
    }
};

QCoro::Task<> runSaver(PlatformDrafts::Saver saver, std::shared_ptr<SaveRun> run)
{
    // An escaping exception would skip the countdown below, and `finished` would never run.
    try {
        co_await saver(run->source.token());
    } catch (...) {
        // Savers report nothing; a cancelled or failed save just ends.
    }
    run->oneDone();
}

} // namespace

PlatformDrafts& PlatformDrafts::shared()
{
    static PlatformDrafts drafts;
    return drafts;
}

QObject& PlatformDrafts::context()
{
    static QObject object;
    return object;
}

QUuid PlatformDrafts::add(Saver saver)
{
    const QUuid id = QUuid::createUuid();
    m_savers.insert(id, std::move(saver));
    return id;
}

void PlatformDrafts::remove(const QUuid& registration)
{
    m_savers.remove(registration);
}

void PlatformDrafts::saveAll(QList<Saver> savers, std::chrono::milliseconds limit, Supabase::Clock* clock,
                             std::function<void()> finished)
{
    if (savers.isEmpty()) {
        finished();
        return;
    }
    auto run = std::make_shared<SaveRun>();
    // Set in full before the first saver starts, since one that ends without suspending counts
    // down inside the loop.
    run->remaining = savers.size();
    run->finished = std::move(finished);
    std::weak_ptr<SaveRun> weak = run;
    run->limit = clock->singleShot(limit, [weak] {
        if (auto r = weak.lock())
            r->source.cancel();
    });
    for (Saver& saver : savers) {
        // The runner keeps the run alive until its saver has returned.
        QCoro::Task<> task = runSaver(std::move(saver), run);
        QCoro::connect(std::move(task), &PlatformDrafts::context(), [] { });
    }
}

DraftOnQuit::DraftOnQuit(PlatformDrafts::Saver saver, PlatformDrafts& drafts)
    : m_drafts(drafts)
    , m_registration(drafts.add(std::move(saver)))
{
}

DraftOnQuit::~DraftOnQuit()
{
    m_drafts.remove(m_registration);
}
