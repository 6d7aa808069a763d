/*
 * Checks a text against the length and pattern parts of a rule; the numeric and item-count limits
 * play no part here.
 */
#include "OrbrinCore/API/MobileRule.h"

#include <QRegularExpression>

bool MobileRule::accepts(const QString& text) const
{
    if (emptyOk && text.isEmpty())
        return true;
    if (minLength && text.size() < *minLength)
        return false;
    if (maxLength && text.size() > *maxLength)
        return false;
    if (!pattern)
        return true;
    const QRegularExpression expression(*pattern);
    // A pattern that does not compile refuses the text instead of letting it pass.
    return expression.isValid() && expression.match(text).hasMatch();
}
