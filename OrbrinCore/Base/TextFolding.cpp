/*
 * Gives names two separate treatments: a folded form for matching, built code point by code point
 * from the decomposed text, and a locale-aware comparison for sorting. Neither uses the other, so
 * names that fold alike can still compare as different.
 */
#include "OrbrinCore/Base/TextFolding.h"

#include <QCollator>
#include <QLocale>

namespace TextFolding {

QString fold(const QString& text)
{
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(decomposed.size());
    for (qsizetype i = 0; i < decomposed.size(); ++i) {
        // A surrogate pair is classified as one code point; width 2 then makes the loop step over
        // its low half.
        const char32_t code = decomposed.at(i).isHighSurrogate() && i + 1 < decomposed.size()
            ? QChar::surrogateToUcs4(decomposed.at(i), decomposed.at(i + 1))
            : decomposed.at(i).unicode();
        const qsizetype width = code > 0xFFFF ? 2 : 1;
        const auto category = QChar::category(code);
        if (category != QChar::Mark_NonSpacing && category != QChar::Mark_SpacingCombining
            && category != QChar::Mark_Enclosing)
            out.append(decomposed.mid(i, width));
        i += width - 1;
    }
    return out.toCaseFolded();
}

int compareNames(const QString& a, const QString& b)
{
    // The C locale has no collation of its own; its users get the root order.
    thread_local const QCollator collator = [] {
        // Runs once per thread, at its first comparison, so a system locale changed later does not
        // alter that thread's order.
        QLocale locale = QLocale::system();
        if (locale.language() == QLocale::C)
            locale = QLocale(QLocale::English, QLocale::UnitedStates);
        QCollator c(locale);
        c.setCaseSensitivity(Qt::CaseInsensitive);
        c.setNumericMode(true);
        return c;
    }();
    return collator.compare(a, b);
}

} // namespace TextFolding
