/*
 * Rewrites mention markup to readable text by copying the stretches between matches unchanged.
 */
#include "OrbrinCore/Chat/Mentions.h"

#include <QRegularExpression>

namespace Mentions {

QString plainText(const QString& text)
{
    // Texts without the opening characters skip the regular expression.
    if (!text.contains(QStringLiteral("@[")))
        return text;
    static const QRegularExpression pattern(QStringLiteral("@\\[([^\\]]+)\\]\\(([^)]+)\\)"));
    QString out;
    qsizetype last = 0;
    auto it = pattern.globalMatch(text);
    while (it.hasNext()) {
        const auto match = it.next();
        out += QStringView(text).mid(last, match.capturedStart() - last);
        // "Hi @[Ann](p1)!" becomes "Hi @Ann!"; the id in the second group is dropped.
        out += QLatin1Char('@') + match.captured(1);
        last = match.capturedEnd();
    }
    out += QStringView(text).mid(last);
    return out;
}

} // namespace Mentions
