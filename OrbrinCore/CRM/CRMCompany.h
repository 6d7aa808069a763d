#pragma once

#include "OrbrinCore/Base/CalendarDay.h"
#include "OrbrinCore/Base/Hashing.h"
#include "OrbrinCore/CRM/CRMEnums.h"
#include "OrbrinCore/CRM/Money.h"

#include <QList>
#include <QString>

#include <optional>

// One row of the companies list.
struct CRMCompany {
    QString id;
    QString name;
    CompanyStatus status = CompanyStatus::prospect;
    std::optional<QString> ownerId;
    std::optional<QString> ownerName;
    int openDeals = 0;
    QList<Money> openValue;
    int contacts = 0;
    std::optional<QString> primaryContact;
    std::optional<Instant> lastContactAt;
    std::optional<CalendarDay> nextStepOn;
    std::optional<QString> website;
    std::optional<QString> ico;
    std::optional<Instant> createdAt;

    // The trimmed text in the name, main person or website (ignoring case and
    // diacritics), or 3 to 8 ASCII digits (blanks ignored) in the
    // registration number; a blank text matches every company.
    bool matches(const QString& search) const;

    bool operator==(const CRMCompany&) const = default;
};

size_t qHash(const CRMCompany& c, size_t seed = 0);
