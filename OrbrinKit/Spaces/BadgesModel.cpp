/*
 * Holds the badge counts and reloads them through installed load functions. refresh() turns a
 * failed load into an absent value, and changed() is emitted when a stored count really differs.
 */
#include "OrbrinKit/Spaces/BadgesModel.h"

#include <QPointer>

#include <algorithm>

namespace {

// One load that reports a failure as no value.
QCoro::Task<std::optional<qint64>> guarded(BadgesModel::Load load, Workplace workplace)
{
    if (!load)
        co_return std::nullopt;
    try {
        // Awaiting inside the try also catches failures thrown after the load has suspended.
        co_return co_await load(std::move(workplace));
    } catch (...) {
        co_return std::nullopt;
    }
}

} // namespace

BadgesModel::BadgesModel(QObject* parent)
    : QObject(parent)
{
}

QString BadgesModel::readKey(const Workplace& workplace)
{
    return workplace.account.userId + QLatin1Char('/') + workplace.org.id;
}

void BadgesModel::store(qint64& member, qint64 value)
{
    if (member == value)
        return;
    member = value;
    emit changed();
}

void BadgesModel::setInbox(qint64 count)
{
    store(m_inbox, std::max<qint64>(count, 0));
}

void BadgesModel::setChat(qint64 count)
{
    store(m_chat, std::max<qint64>(count, 0));
}

QCoro::Task<> BadgesModel::refresh(Workplace workplace, bool force, QDateTime now)
{
    const QString key = readKey(workplace);
    // Read at 10:00:00, a call at 10:00:59 returns here and one at 10:01:00 loads. Another person
    // or organisation has another key and loads at once.
    if (!force && m_readAt && m_readAt->key == key && m_readAt->at.msecsTo(now) < 60'000)
        co_return;
    // Noted before the loads start, so a second unforced call during them is held back too.
    m_readAt = ReadAt {key, now};
    emit changed();
    // The three loads run side by side; each result lands in its order.
    auto inbox = guarded(m_sources.inbox, workplace);
    auto chat = guarded(m_sources.chat, workplace);
    auto due = guarded(m_sources.due, workplace);
    // The model may be destroyed during any of the awaits, so it is checked after each one.
    QPointer<BadgesModel> self(this);
    const std::optional<qint64> inboxCount = co_await std::move(inbox);
    if (self)
        store(m_inbox, inboxCount.value_or(0));
    const std::optional<qint64> chatCount = co_await std::move(chat);
    if (self && chatCount)
        store(m_chat, *chatCount);
    const std::optional<qint64> dueCount = co_await std::move(due);
    if (self && dueCount)
        store(m_due, *dueCount);
}
