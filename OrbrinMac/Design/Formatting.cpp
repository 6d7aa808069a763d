/*
 * Builds display texts from plain values: dates, minute counts, message bodies and counts. The
 * functions keep no state; wording comes from the localisation tables, and day and month names
 * from the locale passed in. The two elapsed-time functions share one minute count and return the
 * key and numbers next to the finished text, so the choice of wording can be compared without the
 * translation.
 */
#include "OrbrinMac/Design/Formatting.h"

#include "OrbrinCore/Localisation/L10n/App.h"
#include "OrbrinCore/Localisation/L10n/Controls.h"
#include "OrbrinCore/Localisation/L10n/Inbox.h"
#include "OrbrinCore/Localisation/L10n/MessageTask.h"
#include "OrbrinCore/Localisation/L10nChoice.h"
#include "OrbrinCore/Localisation/L10nTable.h"
#include "OrbrinCore/Mentions/Mentions.h"

#include "OrbrinMac/Design/DesignTheme.h"
#include "OrbrinMac/Design/TypeScale.h"


namespace FormattingTexts {
QString today() { return L10n::Controls::today(); }
QString yesterday() { return L10n::Inbox::yesterday(); }
QString tomorrow() { return L10n::MessageTask::tomorrow(); }

QString minuteForm(qint64 minutes)
{
    const QString key = QStringLiteral("%lld min");
    const L10nTable::Language language = L10nTable::currentLanguage();
    const L10nTable::Arguments arguments {L10nTable::Argument::number(minutes)};
    if (L10nTable::hasLocalization(key, language))
        return L10nTable::text(key, arguments, language);
    // The key as written; its one placeholder is the first argument.
    return L10nTable::substitute(QStringLiteral("%1$lld min"), language, arguments);
}
} // namespace FormattingTexts

QString durationText(int minutes)
{
    return L10nChoice::duration(minutes);
}

DueText dueText(const QDate& day, const QDate& today, bool isFinished, const QLocale& locale)
{
    // Positive for days to come. Weekday names stop at 6 days ahead, since day 7 would carry the
    // same name as today. Both dates must be valid: daysTo gives 0 for an invalid one, which would
    // read as today.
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
    // The due day itself is not late yet, and a finished item does not turn late.
    const bool late = day < today && !isFinished;
    return {text, late ? QStringLiteral("Warn") : QStringLiteral("InkMuted")};
}

QString mentionRichText(const QString& body, const QColor& accent)
{
    const QFont font = Font::scaledBodySemibold();
    QString html;
    for (const auto& part : Mentions::split(body)) {
        if (part.kind == Mentions::Part::Kind::text) {
            // Escaping comes first; the other way round the inserted line breaks would be escaped
            // as well.
            html += part.text.toHtmlEscaped().replace(u'\n', QStringLiteral("<br>"));
            continue;
        }
        // The name and the font family are filled in by one call, so a name that contains a place
        // marker such as %4 is left as it is.
        html += QStringLiteral("<span style=\"color:%1; font-family:'%4'; font-weight:600; font-size:%2pt;\">@%3</span>")
                    .arg(accent.name())
                    .arg(font.pointSizeF())
                    .arg(part.name.toHtmlEscaped(), font.family().toHtmlEscaped());
    }
    return html;
}

MentionText::MentionText(const QString& body, QWidget* parent)
    : QLabel(parent)
{
    // Set explicitly, because the automatic detection could take a body such as "A & B" for plain
    // text and show its escaped form.
    setTextFormat(Qt::RichText);
    setWordWrap(true);
    setText(mentionRichText(body, DesignTheme::shared().personalAccent()));
}

// The whole number decides, not its last digit: 22 gives many, as do 0 and negative counts.
QString pluralForm(qint64 count, const QString& one, const QString& few, const QString& many)
{
    if (count == 1)
        return one;
    if (count >= 2 && count <= 4)
        return few;
    return many;
}

namespace {

// Counts full minutes only, so 119 seconds are 1; a start later than the end counts as 0.
qint64 elapsedMinutes(const QDateTime& from, const QDateTime& to)
{
    const qint64 minutes = from.secsTo(to) / 60;
    return std::max<qint64>(0, minutes);
}

} // namespace

// 45 minutes use the minute form, 120 the hour form with 2, and 125 the combined form with 2 and
// 5.
ElapsedText elapsedShort(const QDateTime& from, const QDateTime& to)
{
    const qint64 m = elapsedMinutes(from, to);
    if (m <= 59)
        return {QStringLiteral("app.mac.min"), {m}, L10n::App::Mac::min(m)};
    if (m % 60 == 0)
        return {QStringLiteral("app.mac.h3"), {m / 60}, L10n::App::Mac::h3(m / 60)};
    return {QStringLiteral("app.mac.hMin"), {m / 60, m % 60}, L10n::App::Mac::hMin(m / 60, m % 60)};
}

// Shows one unit, cut down to whole ones: 1439 minutes are 23 hours, 1440 are 1 day. Anything
// under a minute is shown as 1.
ElapsedText elapsedLong(const QDateTime& from, const QDateTime& to)
{
    const qint64 m = elapsedMinutes(from, to);
    if (m <= 59) {
        const qint64 shown = std::max<qint64>(m, 1);
        return {QStringLiteral("%lld min"), {shown}, FormattingTexts::minuteForm(shown)};
    }
    if (m <= 1439)
        return {QStringLiteral("app.mac.h3"), {m / 60}, L10n::App::Mac::h3(m / 60)};
    return {QStringLiteral("app.mac.d2"), {m / 1440}, L10n::App::Mac::d2(m / 1440)};
}

// Some locales write short weekday names in lower case, hence the capital. In English, Monday 3
// June reads "Mon 3. 6.".
QString weekdayShort(const QDate& day, const QLocale& locale)
{
    QString weekday = locale.dayName(day.dayOfWeek(), QLocale::ShortFormat);
    if (!weekday.isEmpty())
        weekday[0] = weekday[0].toUpper();
    return QStringLiteral("%1 %2. %3.").arg(weekday).arg(day.day()).arg(day.month());
}
