/*
 * Checks the new-deal form; a value that is not a number fails too, since it compares false with
 * the bounds.
 */
#include "OrbrinCore/CRM/DealDraft.h"

#include "OrbrinCore/Base/Text.h"
#include "OrbrinCore/CRM/DealCurrency.h"

bool DealDraft::isValid() const
{
    const qsizetype titleLength = Text::characterCount(Text::trimmed(title));
    return titleLength >= 1 && titleLength <= 200 && Text::characterCount(Text::trimmed(company)) <= 200 && value >= 0
        && value <= 1e12 && DealCurrency::codes().contains(currency);
}
