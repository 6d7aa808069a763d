#pragma once

#include "OrbrinCore/Base/CalendarDay.h"
#include "OrbrinCore/Base/Hashing.h"
#include "OrbrinCore/CRM/CRMEnums.h"
#include "OrbrinCore/CRM/LossCategory.h"
#include "OrbrinCore/JSON/JSONValue.h"

#include <QString>

#include <optional>
#include <utility>

struct CRMDealRow;

// The deal sheet's editable state: numbers as typed, choices as values.
struct CRMDealForm {
    QString title;
    QString company;
    DealStage stage = DealStage::lead;
    DealBilling billing = DealBilling::oneOff;
    QString value;
    QString currency = QStringLiteral("CZK");
    QString monthly;
    QString includedHours;
    std::optional<int> termMonths = 12;
    std::optional<CalendarDay> startsOn;
    std::optional<CalendarDay> cancelledOn;
    QString probability;
    std::optional<CalendarDay> expectedCloseOn;
    QString effortHours;
    std::optional<QString> ownerId;
    std::optional<QString> workspaceId;
    QString nextStep;
    std::optional<CalendarDay> nextStepOn;
    std::optional<LossCategory> lossCategory;
    QString lostReason;
    // The deal's company when the form was filled from a deal.
    std::optional<QString> originalCompany;

    // A blank form; a currency that is not a deal currency becomes CZK.
    static CRMDealForm blank(DealStage stage, const QString& company, const QString& currency);
    static CRMDealForm from(const CRMDealRow& row);

    bool isValid() const;
    bool isMonthly() const { return billing == DealBilling::monthly; }
    double monthlyAmount() const { return number(monthly); }
    // Monthly: amount times term (12 when unset) in cents; one-off: the typed value.
    double totalValue() const;
    // The typed probability's digits clamped to 0-100, else the stage's default.
    int probabilityValue() const;
    // The probability and the value weighted by it.
    std::pair<int, double> weightedValue() const;
    // A typed amount, 0 when unreadable.
    static double number(const QString& text);
    // The deal's field values to save.
    JSONValue::Object fields(const std::optional<QString>& companyToSave) const;

    bool operator==(const CRMDealForm&) const = default;
};

size_t qHash(const CRMDealForm& f, size_t seed = 0);
