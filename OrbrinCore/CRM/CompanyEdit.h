#pragma once

#include "OrbrinCore/Base/Hashing.h"
#include "OrbrinCore/CRM/CRMCompanyDetail.h"

#include <QJsonObject>
#include <QString>

// A company's facts as its edit sheet holds them, with the detail they were
// filled from as the base of change detection.
struct CompanyEdit {
    QString name;
    CompanyStatus status = CompanyStatus::prospect;
    QString website;
    QString ico;
    QString dic;
    QString address;
    QString notes;
    CRMCompanyDetail original;

    static CompanyEdit from(const CRMCompanyDetail& company);

    bool isValid() const;
    bool icoIsInvalid() const;
    bool dicIsInvalid() const;
    // One entry per changed fact, in the backend table's keys; texts and
    // nulls only. Empty when nothing changed.
    QJsonObject changes() const;
    QString trimmedName() const;
    bool nameChanged() const;

    bool operator==(const CompanyEdit&) const = default;
};

inline size_t qHash(const CompanyEdit& e, size_t seed = 0)
{
    return Hashing::values(seed, e.name, e.status, e.website, e.ico, e.dic, e.address, e.notes, e.original);
}
