#include "OrbrinMac/Design/Formatting.h"

#include "OrbrinMac/Design/DesignTheme.h"
#include "OrbrinMac/Design/TypeScale.h"

#include <QRegularExpression>

namespace FormattingTexts {
QString today() { return QStringLiteral("Today"); }
QString yesterday() { return QStringLiteral("Yesterday"); }
QString tomorrow() { return QStringLiteral("Tomorrow"); }
QString hoursUnit(int hours) { return QStringLiteral("%1 hr").arg(hours); }
QString minutesUnit(int minutes) { return QStringLiteral("%1 min").arg(minutes); }
QString appMacMin(qint64 minutes) { return QStringLiteral("%1 min").arg(minutes); }
QString appMacH3(qint64 hours) { return QStringLiteral("%1 h").arg(hours); }
QString appMacHMin(qint64 hours, qint64 minutes) { return QStringLiteral("%1 h %2 min").arg(hours).arg(minutes); }
QString appMacD2(qint64 days) { return QStringLiteral("%1 d").arg(days); }
QString minuteForm(qint64 minutes) { return QStringLiteral("%1 min").arg(minutes); }
} // namespace FormattingTexts

QString durationText(int minutes)
{
    const int hours = minutes / 60;
    const int rest = minutes % 60;
    QStringList parts;
    if (hours != 0)
        parts << FormattingTexts::hoursUnit(hours);
    if (rest != 0 || hours == 0)
        parts << FormattingTexts::minutesUnit(rest);
    return parts.join(u' ');
}

DueText dueText(const QDate& day, const QDate& today, bool isFinished, const QLocale& locale)
{
    const qint64 offset = today.daysTo(day);
    QString text;
    if (offset == 0)
        text = FormattingTexts::today();
    else if (offset == -1)
        text = FormattingTexts::yesterday();
    else if (offset == 1)
        text = FormattingTexts::tomorrow();
    else if (offset >= 2 && offset <= 6)
        text = locale.dayName(day.dayOfWeek(), QLocale::LongFormat);
    else if (day.year() == today.year())
        text = locale.toString(day, QStringLiteral("d MMM"));
    else
        text = locale.toString(day, QStringLiteral("d MMM yyyy"));
    const bool late = day < today && !isFinished;
    return {text, late ? QStringLiteral("Warn") : QStringLiteral("InkMuted")};
}

QList<MentionPart> parseMentions(const QString& body)
{
    static const QRegularExpression mention(QStringLiteral(
        "@\\[([^\\]]*)\\]\\(([0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12})\\)"));
    QList<MentionPart> parts;
    qsizetype at = 0;
    auto it = mention.globalMatch(body);
    while (it.hasNext()) {
        const auto match = it.next();
        if (match.capturedStart() > at)
            parts.append({body.mid(at, match.capturedStart() - at), std::nullopt});
        parts.append({match.captured(1), match.captured(2)});
        at = match.capturedEnd();
    }
    if (at < body.size())
        parts.append({body.mid(at), std::nullopt});
    return parts;
}

QString mentionRichText(const QString& body, const QColor& accent)
{
    const QFont font = Font::scaledBodySemibold();
    QString html;
    for (const auto& part : parseMentions(body)) {
        if (!part.mentionId) {
            html += part.text.toHtmlEscaped().replace(u'\n', QStringLiteral("<br>"));
            continue;
        }
        html += QStringLiteral("<span style=\"color:%1; font-family:'%4'; font-weight:600; font-size:%2pt;\">@%3</span>")
                    .arg(accent.name())
                    .arg(font.pointSizeF())
                    .arg(part.text.toHtmlEscaped(), font.family().toHtmlEscaped());
    }
    return html;
}

MentionText::MentionText(const QString& body, QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::RichText);
    setWordWrap(true);
    setText(mentionRichText(body, DesignTheme::shared().personalAccent()));
}

QString pluralForm(qint64 count, const QString& one, const QString& few, const QString& many)
{
    if (count == 1)
        return one;
    if (count >= 2 && count <= 4)
        return few;
    return many;
}

namespace {

qint64 elapsedMinutes(const QDateTime& from, const QDateTime& to)
{
    const qint64 minutes = from.secsTo(to) / 60;
    return std::max<qint64>(0, minutes);
}

} // namespace

ElapsedText elapsedShort(const QDateTime& from, const QDateTime& to)
{
    const qint64 m = elapsedMinutes(from, to);
    if (m <= 59)
        return {QStringLiteral("app.mac.min"), {m}, FormattingTexts::appMacMin(m)};
    if (m % 60 == 0)
        return {QStringLiteral("app.mac.h3"), {m / 60}, FormattingTexts::appMacH3(m / 60)};
    return {QStringLiteral("app.mac.hMin"), {m / 60, m % 60}, FormattingTexts::appMacHMin(m / 60, m % 60)};
}

ElapsedText elapsedLong(const QDateTime& from, const QDateTime& to)
{
    const qint64 m = elapsedMinutes(from, to);
    if (m <= 59) {
        const qint64 shown = std::max<qint64>(m, 1);
        return {QStringLiteral("%lld min"), {shown}, FormattingTexts::minuteForm(shown)};
    }
    if (m <= 1439)
        return {QStringLiteral("app.mac.h3"), {m / 60}, FormattingTexts::appMacH3(m / 60)};
    return {QStringLiteral("app.mac.d2"), {m / 1440}, FormattingTexts::appMacD2(m / 1440)};
}

QString weekdayShort(const QDate& day, const QLocale& locale)
{
    QString weekday = locale.dayName(day.dayOfWeek(), QLocale::ShortFormat);
    if (!weekday.isEmpty())
        weekday[0] = weekday[0].toUpper();
    return QStringLiteral("%1 %2. %3.").arg(weekday).arg(day.day()).arg(day.month());
}
