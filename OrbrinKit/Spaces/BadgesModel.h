#pragma once

#include "OrbrinKit/Workplace/Workplace.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// The counts shown as badges: unread inbox notifications, unread chat
// messages and the person's open tasks due today or earlier. One instance for
// the run; main thread. The counts load on request, unforced loads at most
// once a minute for the same person and organisation.
class BadgesModel final : public QObject {
    Q_OBJECT

public:
    // One count's load for a workplace; none or a thrown failure when it
    // could not be read. The areas that own the counts install them.
    using Load = std::function<QCoro::Task<std::optional<qint64>>(Workplace)>;
    struct Sources {
        Load inbox;
        Load chat;
        Load due;
    };
    struct ReadAt {
        QString key;
        QDateTime at;
        bool operator==(const ReadAt&) const = default;
    };

    explicit BadgesModel(QObject* parent = nullptr);

    qint64 inbox() const { return m_inbox; }
    qint64 chat() const { return m_chat; }
    qint64 due() const { return m_due; }
    const std::optional<ReadAt>& readAt() const { return m_readAt; }

    void setSources(Sources sources) { m_sources = std::move(sources); }
    // Negative counts are stored as 0.
    void setInbox(qint64 count);
    void setChat(qint64 count);

    // Reloads the three counts; never fails. Unless forced, nothing happens
    // when the same person and organisation were read less than 60 s before.
    QCoro::Task<> refresh(Workplace workplace, bool force, QDateTime now);

    static QString readKey(const Workplace& workplace);

signals:
    void changed();

private:
    void store(qint64& member, qint64 value);

    qint64 m_inbox = 0;
    qint64 m_chat = 0;
    qint64 m_due = 0;
    std::optional<ReadAt> m_readAt;
    Sources m_sources;
};
