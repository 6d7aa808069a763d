/*
 * Implements the text rules on UTF-16 views. Trimming and splitting test single code units against
 * the white-space predicates, while counting and cutting work on grapheme boundaries, so a letter
 * and its combining marks stay together. Searching compares folded copies of both texts; ordering
 * uses an ICU collator, with a plain case-insensitive comparison as its fallback.
 */
#include "OrbrinCore/Base/Text.h"

#include <QChar>
#include <QLocale>
#include <QTextBoundaryFinder>

#include <unicode/coll.h>
#include <unicode/locid.h>

#include <memory>

namespace {

// Narrower than isWhiteSpace(): line breaks are not dropped.
bool isSpaceOrTab(char32_t c)
{
    return c == 0x09 || QChar::category(c) == QChar::Separator_Space;
}

template <class Predicate>
QString trimmedBy(QStringView text, Predicate drop)
{
    // Every character these predicates drop lies in the Basic Multilingual Plane.
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Text made up wholly of dropped characters moves `begin` to `end`; the second loop then stops
    // at once and the result is empty.
    while (begin < end && drop(text[begin].unicode()))
        ++begin;
    while (end > begin && drop(text[end - 1].unicode()))
        --end;
    return text.mid(begin, end - begin).toString();
}

// Offsets of all character boundaries, starting with 0 and ending with the text's length, so n
// characters give n + 1 entries. "ab" gives 0, 1, 2; empty text gives just 0.
QList<qsizetype> boundaries(QStringView text)
{
    QList<qsizetype> out;
    out.push_back(0);
    if (text.isEmpty())
        return out;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), static_cast<int>(text.size()));
    while (finder.toNextBoundary() != -1)
        out.push_back(finder.position());
    return out;
}

bool isAscii(QStringView text)
{
    for (QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

} // namespace

namespace Text {

bool isWhiteSpace(char32_t c)
{
    // These are control characters, which the separator categories below do not include.
    if ((c >= 0x09 && c <= 0x0D) || c == 0x85)
        return true;
    switch (QChar::category(c)) {
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

QString trimmed(QStringView text)
{
    return trimmedBy(text, [](char32_t c) { return isWhiteSpace(c); });
}

QString trimmedOfSpaces(QStringView text)
{
    return trimmedBy(text, isSpaceOrTab);
}

QString withoutWhiteSpace(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (!isWhiteSpace(c.unicode()))
            out.append(c);
    return out;
}

QStringList words(QStringView text)
{
    QStringList out;
    qsizetype start = -1;
    // The loop runs one step past the end, where the end counts as white space, so that a last
    // word is stored too. The size test comes first and keeps text[i] from being read there.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool space = i == text.size() || isWhiteSpace(text[i].unicode());
        if (space && start >= 0) {
            out.push_back(text.mid(start, i - start).toString());
            start = -1;
        } else if (!space && start < 0) {
            start = i;
        }
    }
    return out;
}

qsizetype characterCount(QStringView text)
{
    if (isAscii(text)) {
        // In ASCII only CR LF joins two code units into one character.
        qsizetype n = text.size();
        // "a", CR, LF, "b" is four code units but three characters.
        for (qsizetype i = 1; i < text.size(); ++i)
            if (text[i] == QLatin1Char('\n') && text[i - 1] == QLatin1Char('\r'))
                --n;
        return n;
    }
    return boundaries(text).size() - 1;
}

QString firstCharacters(QStringView text, qsizetype n)
{
    const auto b = boundaries(text);
    // `n` must not be negative, as it indexes the boundary list below. Asking for as many
    // characters as there are, or more, returns the whole text.
    if (n >= b.size() - 1)
        return text.toString();
    return text.left(b[n]).toString();
}

QString lastCharacters(QStringView text, qsizetype n)
{
    const auto b = boundaries(text);
    const qsizetype count = b.size() - 1;
    if (n >= count)
        return text.toString();
    // Counting back from the final boundary: with five characters and n = 2 the cut is at b[3].
    // For n = 0 it is at the text's end, and the result is empty.
    return text.mid(b[count - n]).toString();
}

QStringList lines(QStringView text)
{
    QStringList out;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A CR LF pair stays inside its piece: "a", CR, LF, "b", LF, "c" gives two pieces, the
        // second being "c".
        if (text[i] == QLatin1Char('\n') && !(i > 0 && text[i - 1] == QLatin1Char('\r'))) {
            out.push_back(text.mid(start, i - start).toString());
            start = i + 1;
        }
    }
    // The rest is added even when empty, so empty text gives one empty piece and a final line feed
    // gives an empty last piece.
    out.push_back(text.mid(start).toString());
    return out;
}

QString folded(QStringView text)
{
    // Upper-casing first applies the full mappings ("ß" to "SS") that simple
    // case folding leaves out.
    const QString decomposed = text.toString().toUpper().toCaseFolded().normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(decomposed.size());
    for (qsizetype i = 0; i < decomposed.size(); ++i) {
        // Marks outside the basic plane come as surrogate pairs.
        const bool pair = decomposed.at(i).isHighSurrogate() && i + 1 < decomposed.size()
            && decomposed.at(i + 1).isLowSurrogate();
        const char32_t code = pair ? QChar::surrogateToUcs4(decomposed.at(i), decomposed.at(i + 1)) : decomposed.at(i).unicode();
        const qsizetype width = pair ? 2 : 1;
        const auto category = QChar::category(code);
        if (category != QChar::Mark_NonSpacing && category != QChar::Mark_Enclosing && category != QChar::Mark_SpacingCombining)
            out.append(QStringView(decomposed).mid(i, width));
        // Steps over the second half of a surrogate pair; the loop itself adds the other one.
        i += width - 1;
    }
    return out;
}

bool containsFolded(QStringView haystack, QStringView needle)
{
    // Empty text contains nothing, not even an empty needle. In other text, a needle that folds to
    // nothing is found.
    if (haystack.isEmpty())
        return false;
    return folded(haystack).contains(folded(needle));
}

int localizedStandardCompare(QStringView a, QStringView b)
{
    // One collator per thread: ICU collators are not safe for concurrent use.
    thread_local const std::unique_ptr<icu::Collator> collator = [] {
        UErrorCode status = U_ZERO_ERROR;
        // Read once per thread, when its collator is built; a later change of the default locale
        // does not reach a collator that already exists.
        const QLocale locale;
        const icu::Locale icuLocale = locale.language() == QLocale::C
            ? icu::Locale::getRoot()
            : icu::Locale::forLanguageTag(locale.bcp47Name().toStdString(), status);
        // ICU functions do nothing when handed a failed status, so an error from the language tag
        // must be cleared before the collator is created.
        status = U_ZERO_ERROR;
        std::unique_ptr<icu::Collator> c(icu::Collator::createInstance(icuLocale, status));
        if (c) {
            // Secondary strength ignores case but still tells accents apart, unlike
            // containsFolded(). Numeric collation puts "file2" before "file10".
            c->setStrength(icu::Collator::SECONDARY);
            c->setAttribute(UCOL_NUMERIC_COLLATION, UCOL_ON, status);
        }
        return c;
    }();
    if (!collator)
        return a.compare(b, Qt::CaseInsensitive);
    UErrorCode status = U_ZERO_ERROR;
    const auto result = collator->compare(reinterpret_cast<const char16_t*>(a.utf16()), static_cast<int32_t>(a.size()),
                                          reinterpret_cast<const char16_t*>(b.utf16()), static_cast<int32_t>(b.size()),
                                          status);
    if (U_FAILURE(status))
        return a.compare(b, Qt::CaseInsensitive);
    // Zero means equal in this order, not identical: texts that differ only in case give zero.
    return result == UCOL_LESS ? -1 : result == UCOL_GREATER ? 1 : 0;
}

} // namespace Text
