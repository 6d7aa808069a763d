/*
 * Carries a deal between its row, the typed texts of the form and the JSON fields to save. blank
 * or from fills the form, isValid checks its limits and fields writes it out. Numbers stay as text
 * and are parsed on each call, so total, probability and weighted value follow what is typed at
 * that moment. fields does not call isValid, so a caller that wants the limits kept checks first.
 */
#include "OrbrinCore/CRM/CRMDealForm.h"

#include "OrbrinCore/Base/Text.h"
#include "OrbrinCore/CRM/CRMDealRow.h"
#include "OrbrinCore/CRM/CRMPricing.h"
#include "OrbrinCore/CRM/DealCurrency.h"

#include <QChar>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

JSONValue dayOrNull(const std::optional<CalendarDay>& day)
{
    return day ? JSONValue(day->string()) : JSONValue::null();
}

JSONValue textOrNull(const QString& text)
{
    const QString t = Text::trimmed(text);
    return t.isEmpty() ? JSONValue::null() : JSONValue(t);
}

// Walks whole code points, since a numeric character outside the basic plane takes two QChars.
// QChar::isNumber also accepts digits of other scripts and signs such as ½; decimalInteger turns
// those down later.
QString numericCharacters(const QString& text)
{
    QString out;
    for (const uint c : text.toUcs4()) {
        const char32_t scalar = c;
        if (QChar::isNumber(scalar))
            out.append(QString::fromUcs4(&scalar, 1));
    }
    return out;
}

// ASCII digits that fit a 64-bit integer.
std::optional<qint64> decimalInteger(const QString& digits)
{
    if (digits.isEmpty())
        return std::nullopt;
    qint64 value = 0;
    for (QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        const int d = c.unicode() - '0';
        // Checked before multiplying, because signed overflow is undefined. value * 10 + d fits
        // exactly when value is at most (max - d) / 10: after 922337203685477580 a 7 is still
        // accepted, an 8 is not.
        if (value > (std::numeric_limits<qint64>::max() - d) / 10)
            return std::nullopt;
        value = value * 10 + d;
    }
    return value;
}

// An absent number becomes an empty field, not "0".
QString textOf(const std::optional<double>& value)
{
    return value ? CRMPricing::numberText(*value) : QString();
}

} // namespace

CRMDealForm CRMDealForm::blank(DealStage stage, const QString& company, const QString& currency)
{
    CRMDealForm form;
    form.stage = stage;
    form.company = company;
    form.currency = DealCurrency::codes().contains(currency) ? currency : DealCurrency::fallback();
    return form;
}

CRMDealForm CRMDealForm::from(const CRMDealRow& row)
{
    const Deal& deal = row.deal;
    CRMDealForm form;
    form.title = deal.title;
    form.company = deal.company.value_or(QString());
    form.stage = deal.stage;
    form.billing = deal.billing;
    form.value = CRMPricing::numberText(deal.value);
    // Kept as the deal has it, without the check against DealCurrency::codes that blank makes.
    form.currency = deal.currency;
    form.monthly = textOf(deal.monthlyAmount);
    form.includedHours = textOf(row.terms.includedHours);
    form.termMonths = deal.termMonths;
    form.startsOn = row.terms.startsOn;
    form.cancelledOn = row.terms.cancelledOn;
    form.probability = deal.probability ? QString::number(*deal.probability) : QString();
    form.expectedCloseOn = deal.expectedCloseOn;
    form.effortHours = textOf(deal.effortHours);
    form.ownerId = deal.ownerId;
    form.workspaceId = deal.workspaceId;
    form.nextStep = deal.nextStep.value_or(QString());
    form.nextStepOn = deal.nextStepOn;
    form.lossCategory = deal.lossCategory ? EnumText::from<LossCategory>(*deal.lossCategory) : std::nullopt;
    form.lostReason = deal.lostReason.value_or(QString());
    // The company text above turns an absent company into an empty one; this copy keeps the
    // difference.
    form.originalCompany = deal.company;
    return form;
}

double CRMDealForm::number(const QString& text)
{
    return CRMPricing::number(text).value_or(0);
}

// Lengths are counted on the trimmed texts because fields sends title, nextStep and lostReason
// trimmed. A monthly deal needs a readable amount above 0, while a one-off deal only has to keep
// its total between 0 and 1e12, both included.
bool CRMDealForm::isValid() const
{
    const qsizetype titleLength = Text::characterCount(Text::trimmed(title));
    if (titleLength < 1 || titleLength > 200)
        return false;
    if (isMonthly()) {
        const auto amount = CRMPricing::number(monthly);
        if (!amount || *amount <= 0)
            return false;
    }
    const double total = totalValue();
    return total >= 0 && total <= 1e12 && Text::characterCount(Text::trimmed(nextStep)) <= 300
        && Text::characterCount(Text::trimmed(lostReason)) <= 300;
}

// Scaling by 100 around the rounding leaves two decimals: 99.99 over 12 months gives 1199.88. A
// one-off value is returned as parsed, without rounding.
double CRMDealForm::totalValue() const
{
    if (!isMonthly())
        return number(value);
    const double months = termMonths ? static_cast<double>(*termMonths) : 12.0;
    return std::round(monthlyAmount() * months * 100) / 100;
}

// "70 %" gives 70 and "150" gives 100. A text without numeric characters, with one other than 0 to
// 9, or with a number too large for 64 bits falls back to the stage, so a proposal gives 50.
int CRMDealForm::probabilityValue() const
{
    if (const auto n = decimalInteger(numericCharacters(probability)))
        return static_cast<int>(std::clamp<qint64>(*n, 0, 100));
    return defaultProbability(stage);
}

// A probability of 25 and a total of 200000 give the pair 25 and 50000.
std::pair<int, double> CRMDealForm::weightedValue() const
{
    const int p = probabilityValue();
    return {p, static_cast<double>(p) * totalValue() / 100};
}

// The company comes from the caller, not from the form's own company text. Values that do not suit
// the present stage or billing go out as null even while the form still holds them, such as a lost
// reason after the deal moves back to an open stage.
JSONValue::Object CRMDealForm::fields(const std::optional<QString>& companyToSave) const
{
    const bool lost = stage == DealStage::lost;
    const auto monthlyValue = CRMPricing::number(monthly);
    // An untouched probability is written as null, not as the stage's default, so the default is
    // not saved as if it had been typed. Effort hours are likewise null when blank and otherwise
    // held between 0 and 100000.
    JSONValue::Object out {
        {QStringLiteral("title"), Text::trimmed(title)},
        {QStringLiteral("company"), companyToSave ? JSONValue(*companyToSave) : JSONValue::null()},
        {QStringLiteral("workspaceId"), workspaceId ? JSONValue(*workspaceId) : JSONValue::null()},
        {QStringLiteral("stage"), EnumText::raw(stage)},
        {QStringLiteral("value"), totalValue()},
        {QStringLiteral("currency"), currency},
        {QStringLiteral("probability"),
         numericCharacters(probability).isEmpty() ? JSONValue::null() : JSONValue(probabilityValue())},
        {QStringLiteral("expectedCloseOn"), dayOrNull(expectedCloseOn)},
        {QStringLiteral("effortHours"), Text::trimmedOfSpaces(effortHours).isEmpty()
                                            ? JSONValue::null()
                                            : JSONValue(std::clamp(number(effortHours), 0.0, 100000.0))},
        {QStringLiteral("ownerId"), ownerId ? JSONValue(*ownerId) : JSONValue::null()},
        {QStringLiteral("nextStep"), textOrNull(nextStep)},
        {QStringLiteral("nextStepOn"), dayOrNull(nextStepOn)},
        {QStringLiteral("lostReason"), lost ? textOrNull(lostReason) : JSONValue::null()},
        {QStringLiteral("lossCategory"), lost && lossCategory ? JSONValue(EnumText::raw(*lossCategory)) : JSONValue::null()},
        {QStringLiteral("billing"), EnumText::raw(billing)},
        {QStringLiteral("monthlyAmount"),
         isMonthly() && monthlyValue && *monthlyValue > 0 ? JSONValue(*monthlyValue) : JSONValue::null()},
        {QStringLiteral("termMonths"), isMonthly() && termMonths ? JSONValue(*termMonths) : JSONValue::null()},
        {QStringLiteral("startsOn"), isMonthly() ? dayOrNull(startsOn) : JSONValue::null()},
        {QStringLiteral("cancelledOn"),
         isMonthly() && stage == DealStage::won ? dayOrNull(cancelledOn) : JSONValue::null()},
    };
    // Unlike the other fields, includedHours is left out of the object, not set to null, when the
    // deal is one-off or the hours are not above 0. Larger entries are capped at 10000.
    if (isMonthly()) {
        const double hours = number(includedHours);
        if (hours > 0)
            out.insert(QStringLiteral("includedHours"), std::min(hours, 10000.0));
    }
    return out;
}

size_t qHash(const CRMDealForm& f, size_t seed)
{
    // The first result seeds the second call, so both halves count. Hash only members that
    // operator== compares, or equal forms could hash differently.
    seed = Hashing::values(seed, f.title, f.company, f.stage, f.billing, f.value, f.currency, f.monthly,
                           f.includedHours, f.termMonths, f.startsOn, f.cancelledOn);
    return Hashing::values(seed, f.probability, f.expectedCloseOn, f.effortHours, f.ownerId, f.workspaceId, f.nextStep,
                           f.nextStepOn, f.lossCategory, f.lostReason, f.originalCompany);
}
