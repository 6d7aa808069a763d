/*
 * Models a time line entry as a variant with one struct per kind of event, so each kind carries
 * just its own data. Readers take the common id and time from id() and at(), then visit payload()
 * or ask as<T>() for the details. A new kind needs a struct with id and at, a place in Payload and
 * a lambda in qHash; id() needs one too if the bare id would clash with another entry's.
 */
#pragma once

#include "OrbrinCore/Base/Hashing.h"
#include "OrbrinCore/CRM/CRMEnums.h"
#include "OrbrinCore/CRM/CRMTouch.h"

#include <QList>
#include <QString>

#include <optional>
#include <variant>

// One entry of a CRM record's time line: a logged touch or an event the
// server derives.
class CRMHistoryEntry {
public:
    // One thing that happened to a proposal, viewing included, as opposed to the status it has.
    enum class ProposalStep { sent, viewed, approved, declined, changesRequested };

    struct DealOpened {
        QString id;
        QString title;
        Instant at;
        bool operator==(const DealOpened&) const = default;
    };
    // Covers both outcomes; stage tells won from lost.
    struct DealClosed {
        QString id;
        QString title;
        DealStage stage = DealStage::won;
        Instant at;
        bool operator==(const DealClosed&) const = default;
    };
    // One change of stage; a deal can have several, which is why id() works from, to and the time
    // into the result.
    struct DealMoved {
        QString id;
        QString title;
        DealStage from = DealStage::lead;
        DealStage to = DealStage::lead;
        Instant at;
        bool operator==(const DealMoved&) const = default;
    };
    struct ContactAdded {
        QString id;
        QString name;
        Instant at;
        bool operator==(const ContactAdded&) const = default;
    };
    struct Event {
        QString id;
        QString title;
        std::optional<QString> location;
        Instant at;
        bool operator==(const Event&) const = default;
    };
    struct Proposal {
        QString id;
        QString title;
        ProposalStep step = ProposalStep::sent;
        std::optional<QString> person;
        std::optional<QString> note;
        Instant at;
        bool operator==(const Proposal&) const = default;
    };
    // One type for two events, told apart by completed.
    struct Project {
        QString id;
        QString name;
        bool completed = false;
        Instant at;
        bool operator==(const Project&) const = default;
    };
    struct Task {
        QString id;
        QString title;
        bool done = false;
        Instant at;
        bool operator==(const Task&) const = default;
    };
    // The old and new values are texts, and either can be absent, as can the name.
    struct FieldChanged {
        QString id;
        QString label;
        std::optional<QString> from;
        std::optional<QString> to;
        std::optional<QString> byName;
        Instant at;
        bool operator==(const FieldChanged&) const = default;
    };

    using Payload = std::variant<CRMTouch, DealOpened, DealClosed, DealMoved, ContactAdded, Event, Proposal, Project,
                                 Task, FieldChanged>;

    // Not explicit, so a Payload converts to an entry by itself. It also rules out a default
    // constructor: an entry cannot be made without a payload.
    CRMHistoryEntry(Payload payload) : m_payload(std::move(payload)) { }

    // The reference points into the entry and must not outlive it.
    const Payload& payload() const { return m_payload; }
    // Null when the entry holds another type. The pointer leads into the entry, so it ends with it
    // or when another value is assigned. T has to be one of Payload's types, or the call does not
    // compile.
    template <class T>
    const T* as() const { return std::get_if<T>(&m_payload); }

    // Unique within a time line; composed for touches and deal entries.
    QString id() const;
    Instant at() const;

    // Newest first; entries at the same instant keep their order.
    static QList<CRMHistoryEntry> ordered(const QList<CRMHistoryEntry>& entries);

    // Entries of different types are unequal even when their members agree.
    bool operator==(const CRMHistoryEntry&) const = default;

private:
    Payload m_payload;
};

// Stands outside the class, where argument-dependent lookup still finds it for the nested enum.
constexpr auto enumTexts(CRMHistoryEntry::ProposalStep)
{
    using S = CRMHistoryEntry::ProposalStep;
    return std::to_array<EnumEntry<S>>({
        {S::sent, "sent"},
        {S::viewed, "viewed"},
        {S::approved, "approved"},
        {S::declined, "declined"},
        {S::changesRequested, "changes_requested"},
    });
}

size_t qHash(const CRMHistoryEntry& e, size_t seed = 0);
