#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// Rules for text that people type: trimming, counting user-perceived
// characters (extended grapheme clusters) and searching without regard to
// letter case and diacritics.
namespace Text {

// Unicode White_Space: the controls U+0009 to U+000D, U+0085 and the
// categories Zs, Zl and Zp.
bool isWhiteSpace(char32_t c);

// White space and line breaks removed at both ends.
QString trimmed(QStringView text);
// Spaces and tabs (category Zs and U+0009) removed at both ends.
QString trimmedOfSpaces(QStringView text);
// Every white-space character removed, wherever it stands.
QString withoutWhiteSpace(QStringView text);
// The pieces between white-space characters, empty pieces dropped.
QStringList words(QStringView text);

// The number of user-perceived characters.
qsizetype characterCount(QStringView text);
// The first / last n user-perceived characters.
QString firstCharacters(QStringView text, qsizetype n);
QString lastCharacters(QStringView text, qsizetype n);

// Split at every line feed that is a character of its own (a carriage return
// and a line feed together form one character and do not split); empty
// pieces are kept.
QStringList lines(QStringView text);

// Case folded, canonically decomposed and stripped of combining marks.
QString folded(QStringView text);
// Whether `needle` occurs in `haystack` ignoring case and diacritics.
bool containsFolded(QStringView haystack, QStringView needle);

// The order in which people expect names: ignoring case, digits compared as
// numbers, by the rules of the default locale. Negative, zero or positive.
int localizedStandardCompare(QStringView a, QStringView b);

} // namespace Text
