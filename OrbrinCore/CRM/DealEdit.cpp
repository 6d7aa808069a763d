/*
 * Fills an edit from a deal, checks it and turns it into an update body. No original is kept, so
 * fields() sends unchanged facts as well. The stage and the retainer flag are not sent themselves;
 * they decide what goes into the body.
 */
#include "OrbrinCore/CRM/DealEdit.h"

#include "OrbrinCore/Base/Text.h"
#include "OrbrinCore/CRM/DealCurrency.h"
#include "OrbrinCore/CRM/Deal.h"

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

} // namespace

DealEdit DealEdit::from(const Deal& deal)
{
    DealEdit e;
    e.title = deal.title;
    e.value = deal.value;
    e.currency = deal.currency;
    e.probability = deal.probability;
    e.expectedCloseOn = deal.expectedCloseOn;
    e.nextStep = deal.nextStep.value_or(QString());
    e.nextStepOn = deal.nextStepOn;
    e.lostReason = deal.lostReason.value_or(QString());
    e.lossCategory = deal.lossCategory ? EnumText::from<LossCategory>(*deal.lossCategory) : std::nullopt;
    // The billing alone decides here, whereas Deal::isRetainer() also needs a monthly amount.
    e.isRetainer = deal.billing == DealBilling::monthly;
    e.stage = deal.stage;
    return e;
}

bool DealEdit::isValid() const
{
    const qsizetype titleLength = Text::characterCount(Text::trimmed(title));
    // The value must be in range even for a retainer, whose value is not sent. An absent
    // probability passes, as do 0 and 100.
    return titleLength >= 1 && titleLength <= 200 && value >= 0 && value <= 1e12
        && DealCurrency::codes().contains(currency) && (!probability || (*probability >= 0 && *probability <= 100))
        && Text::characterCount(Text::trimmed(nextStep)) <= 300 && Text::characterCount(Text::trimmed(lostReason)) <= 300;
}

JSONValue::Object DealEdit::fields() const
{
    // Unless the deal is lost, both loss keys go out as null, even when the edit still holds a
    // reason or category.
    const bool lost = stage == DealStage::lost;
    JSONValue::Object body {
        {QStringLiteral("title"), Text::trimmed(title)},
        {QStringLiteral("currency"), currency},
        {QStringLiteral("probability"), probability ? JSONValue(*probability) : JSONValue::null()},
        {QStringLiteral("expectedCloseOn"), dayOrNull(expectedCloseOn)},
        {QStringLiteral("nextStep"), textOrNull(nextStep)},
        {QStringLiteral("nextStepOn"), dayOrNull(nextStepOn)},
        {QStringLiteral("lostReason"), lost ? textOrNull(lostReason) : JSONValue::null()},
        {QStringLiteral("lossCategory"),
         lost && lossCategory ? JSONValue(EnumText::raw(*lossCategory)) : JSONValue::null()},
    };
    // The key is left out rather than set to null, so a retainer's update says nothing about the
    // value.
    if (!isRetainer)
        body.insert(QStringLiteral("value"), value);
    return body;
}
