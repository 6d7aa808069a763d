#pragma once

#include "SupabaseClient/Cancellation.h"
#include "SupabaseClient/Clock.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QUuid>

#include <chrono>
#include <functional>

// Savers of unsaved editor input, run when the application quits. An editor
// registers its saver while it is shown and removes it when it goes away.
class PlatformDrafts final {
public:
    // Saves the editor's pending input; stops early when the token is cancelled.
    using Saver = std::function<QCoro::Task<>(Supabase::CancelToken)>;

    static PlatformDrafts& shared();

    QUuid add(Saver saver);
    void remove(const QUuid& registration);
    bool isEmpty() const { return m_savers.isEmpty(); }
    QList<Saver> snapshot() const { return m_savers.values(); }

    // Runs the savers side by side; after `limit` the ones still running are
    // cancelled. `finished` runs once every saver has returned.
    static void saveAll(QList<Saver> savers, std::chrono::milliseconds limit, Supabase::Clock* clock,
                        std::function<void()> finished);

    static constexpr std::chrono::milliseconds quitLimit {3000};

private:
    // The object the running savers' tasks are bound to.
    static QObject& context();

    QHash<QUuid, Saver> m_savers;
};

// Keeps one saver registered for as long as it lives (an editor holds one).
class DraftOnQuit final {
public:
    explicit DraftOnQuit(PlatformDrafts::Saver saver, PlatformDrafts& drafts = PlatformDrafts::shared());
    ~DraftOnQuit();
    DraftOnQuit(const DraftOnQuit&) = delete;
    DraftOnQuit& operator=(const DraftOnQuit&) = delete;

private:
    PlatformDrafts& m_drafts;
    QUuid m_registration;
};
