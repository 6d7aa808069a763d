/*
 * Converts event keys to and from text and reads the ids of agenda entries. An entry id is first
 * matched by its prefix; the rest then goes to the key parser or is read as a task number.
 * Malformed text gives no value at each stage.
 */
#include "OrbrinCore/Events/EventKey.h"

#include <QStringList>

namespace {

// Accepts the fullwidth forms of the digits and of A to F in both cases, besides the ASCII ones.
bool isHexDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F')
        || (u >= 0xFF10 && u <= 0xFF19) || (u >= 0xFF21 && u <= 0xFF26) || (u >= 0xFF41 && u <= 0xFF46);
}

} // namespace

// Lower-casing here makes keys that differ only in the case of the id compare and hash equal;
// assigning `id` directly bypasses it.
EventKey::EventKey(const QString& eventId, std::optional<CalendarDay> day) : id(eventId.toLower()), on(day) { }

bool EventKey::isUUID(QStringView text)
{
    static constexpr qsizetype lengths[] = {8, 4, 4, 4, 12};
    // Empty pieces are kept, so a doubled, leading or trailing "-" fails the count or a length.
    const auto pieces = text.split(u'-');
    if (pieces.size() != 5)
        return false;
    for (qsizetype i = 0; i < 5; ++i) {
        if (pieces[i].size() != lengths[i])
            return false;
        for (const QChar c : pieces[i])
            if (!isHexDigit(c))
                return false;
    }
    return true;
}

std::optional<EventKey> EventKey::parse(QStringView text)
{
    const auto pieces = text.split(u'_');
    if (pieces.size() != 1 && pieces.size() != 2)
        return std::nullopt;
    if (!isUUID(pieces[0]))
        return std::nullopt;
    if (pieces.size() == 1)
        return EventKey(pieces[0].toString());
    // Checking the length first refuses a longer or shorter day text whatever the day parser would
    // accept.
    if (pieces[1].size() != 10)
        return std::nullopt;
    const auto day = CalendarDay::fromString(pieces[1]);
    if (!day)
        return std::nullopt;
    return EventKey(pieces[0].toString(), day);
}

QString EventKey::description() const
{
    if (!on)
        return id;
    return id + QLatin1Char('_') + on->string();
}

namespace AgendaEntryIds {

std::optional<EventKey> eventKey(QStringView id)
{
    if (!id.startsWith(u"event:"))
        return std::nullopt;
    return EventKey::parse(id.mid(6));
}

std::optional<int> taskSeq(QStringView id)
{
    if (!id.startsWith(u"task:"))
        return std::nullopt;
    // Only the first non-empty piece counts: "task:42:x" gives 42.
    const auto pieces = id.mid(5).split(u':', Qt::SkipEmptyParts);
    if (pieces.isEmpty())
        return std::nullopt;
    const QStringView first = pieces.front();
    qsizetype at = (first.startsWith(u'+') || first.startsWith(u'-')) ? 1 : 0;
    if (at == first.size())
        return std::nullopt;
    // toInt ignores surrounding whitespace, so the digits are checked beforehand. A number beyond
    // the int range passes this loop and is refused by `ok`.
    for (qsizetype i = at; i < first.size(); ++i)
        if (first[i] < u'0' || first[i] > u'9')
            return std::nullopt;
    bool ok = false;
    const int value = first.toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

} // namespace AgendaEntryIds
