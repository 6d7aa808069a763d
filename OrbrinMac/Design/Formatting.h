#pragma once

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QFont>
#include <QLabel>
#include <QList>
#include <QLocale>
#include <QString>

#include <optional>

// Texts that read alike everywhere: durations, due days, mentions, plural
// forms, elapsed times and weekdays.

namespace FormattingTexts {
// "controls.today"
QString today();
// "inbox.yesterday"
QString yesterday();
// "messageTask.tomorrow"
QString tomorrow();
// "%lld min" with the minutes: a key that is its own English text, shown as
// written (with the number) while the catalogue has no entry for it.
QString minuteForm(qint64 minutes);
} // namespace FormattingTexts

// Hours and minutes in abbreviated units ("app.mac.min", "app.mac.h3",
// "app.mac.hMin"), zero units left out.
QString durationText(int minutes);

struct DueText {
    QString text;
    QString colorName; // "Warn", or "InkMuted" (the secondary text colour)
    bool operator==(const DueText&) const = default;
};

DueText dueText(const QDate& day, const QDate& today, bool isFinished, const QLocale& locale = QLocale());

// The body as rich text, split by `Mentions::split`: mentions as "@" and the
// name, in the accent and in the semibold body font; plain parts unchanged.
QString mentionRichText(const QString& body, const QColor& accent);

// A text with mentions shown in the accent colour.
class MentionText final : public QLabel {
    Q_OBJECT
public:
    explicit MentionText(const QString& body, QWidget* parent = nullptr);
};

// Picks one of three already localised values: one for 1, few for 2 to 4,
// many for everything else.
QString pluralForm(qint64 count, const QString& one, const QString& few, const QString& many);

// The wording of the time between two moments, with its key and numbers.
struct ElapsedText {
    QString key;
    QList<qint64> arguments;
    QString text;
    bool operator==(const ElapsedText&) const = default;
};

ElapsedText elapsedShort(const QDateTime& from, const QDateTime& to);
ElapsedText elapsedLong(const QDateTime& from, const QDateTime& to);

// The abbreviated weekday, capitalised, then "d. M.".
QString weekdayShort(const QDate& day, const QLocale& locale = QLocale());
