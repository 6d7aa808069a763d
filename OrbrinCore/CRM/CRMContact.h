#pragma once

#include "OrbrinCore/Base/Hashing.h"
#include "OrbrinCore/CRM/CRMEnums.h"

#include <QString>

#include <optional>

// One person of a company.
struct CRMContact {
    QString id;
    QString name;
    std::optional<QString> role;
    std::optional<QString> email;
    std::optional<QString> phone;
    QString companyId;
    std::optional<QString> companyName;
    std::optional<CompanyStatus> companyStatus;
    bool hasAccount = false;
    std::optional<Instant> createdAt;

    // The trimmed text in name, role, e-mail, phone or company name, ignoring
    // case and diacritics; a blank text matches every person.
    bool matches(const QString& search) const;
    // Role and company name, those present and not empty, joined by " · ".
    std::optional<QString> subtitle() const;

    bool operator==(const CRMContact&) const = default;
};

size_t qHash(const CRMContact& c, size_t seed = 0);
