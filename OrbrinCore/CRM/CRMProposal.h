#pragma once

#include "OrbrinCore/Base/CalendarDay.h"
#include "OrbrinCore/Base/Hashing.h"
#include "OrbrinCore/CRM/CRMEnums.h"
#include "OrbrinCore/CRM/CRMPricing.h"
#include "OrbrinCore/JSON/JSONValue.h"

#include <QList>
#include <QString>

#include <optional>

// One proposal in a list.
struct CRMProposalRow {
    QString id;
    QString dealId;
    QString dealTitle;
    QString title;
    ProposalStatus status = ProposalStatus::sent;
    std::optional<QString> recipientName;
    std::optional<QString> recipientEmail;
    std::optional<Instant> sentAt;
    std::optional<Instant> viewedAt;
    std::optional<Instant> respondedAt;
    std::optional<QString> respondedName;
    std::optional<QString> note;
    std::optional<CalendarDay> expiresOn;
    QList<CRMLineItem> lineItems;
    QString currency;

    // The lines' net total without VAT; none without lines.
    std::optional<double> netTotal() const;

    bool operator==(const CRMProposalRow&) const = default;
};

size_t qHash(const CRMProposalRow& r, size_t seed = 0);

// One proposal in full, with the version sent before it and its history.
struct CRMProposalDetail {
    // The content of an earlier version.
    struct Version {
        QString title;
        std::optional<JSONValue> content;
        QList<CRMLineItem> lineItems;
        QString currency;
        std::optional<Instant> sentAt;
        std::optional<QString> note;
        bool operator==(const Version&) const = default;
    };
    // One entry of the version history.
    struct Step {
        QString id;
        ProposalStatus status = ProposalStatus::sent;
        std::optional<Instant> sentAt;
        bool operator==(const Step&) const = default;
    };

    QString id;
    ProposalStatus status = ProposalStatus::sent;
    QString dealId;
    QString dealTitle;
    std::optional<QString> companyId;
    std::optional<QString> company;
    std::optional<QString> companyIco;
    std::optional<QString> companyDic;
    std::optional<QString> companyAddress;
    QString agency;
    QString title;
    std::optional<JSONValue> content;
    QList<CRMLineItem> lineItems;
    QString currency;
    std::optional<QString> recipient;
    std::optional<QString> recipientEmail;
    std::optional<Instant> sentAt;
    std::optional<Instant> viewedAt;
    std::optional<CalendarDay> expiresOn;
    std::optional<Instant> respondedAt;
    std::optional<QString> respondedName;
    std::optional<QString> note;
    std::optional<Version> previous;
    std::optional<QString> sentBy;
    QList<Step> versions;

    // The recipient's name (even an empty one), else the e-mail.
    std::optional<QString> recipientLabel() const { return recipient ? recipient : recipientEmail; }
    // The position of this proposal in `versions`.
    std::optional<qsizetype> versionIndex() const;

    bool operator==(const CRMProposalDetail&) const = default;
};

size_t qHash(const CRMProposalDetail::Version& v, size_t seed = 0);
size_t qHash(const CRMProposalDetail::Step& s, size_t seed = 0);
size_t qHash(const CRMProposalDetail& d, size_t seed = 0);

// A document a proposal can be made from.
struct CRMProposalDoc {
    QString id;
    QString title;
    // The name of the space that holds it.
    QString space;

    bool operator==(const CRMProposalDoc&) const = default;
};

inline size_t qHash(const CRMProposalDoc& d, size_t seed = 0)
{
    return Hashing::values(seed, d.id, d.title, d.space);
}

// The answer of sending a proposal (decoded only).
struct CRMSentProposal {
    QString id;
    QString link;
    bool emailed = false;

    template <class F>
    static void fields(F& f)
    {
        f("id", &CRMSentProposal::id);
        f("link", &CRMSentProposal::link);
        f("emailed", &CRMSentProposal::emailed);
    }
    bool operator==(const CRMSentProposal&) const = default;
};

inline size_t qHash(const CRMSentProposal& p, size_t seed = 0)
{
    return Hashing::values(seed, p.id, p.link, p.emailed);
}
