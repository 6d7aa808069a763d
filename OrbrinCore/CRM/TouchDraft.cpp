/*
 * Judges a touch by its body after trimming; `body` itself keeps its padding.
 */
#include "OrbrinCore/CRM/TouchDraft.h"

#include "OrbrinCore/Base/Text.h"

bool TouchDraft::isValid() const
{
    const qsizetype length = Text::characterCount(trimmedBody());
    return length >= 1 && length <= 5000;
}

QString TouchDraft::trimmedBody() const
{
    return Text::trimmed(body);
}
