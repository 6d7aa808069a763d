#pragma once

#include <QFont>
#include <QString>

#include <optional>

// The text-size preference ("orbrin.textSize") and the type scale that
// follows it. Sizes are in points and never rounded.
enum class InterfaceTextSize { small, standard, large };

enum class TextStyle { largeTitle, title, title2, title3, headline, subheadline, callout, footnote, caption, caption2, body };

struct BaseFontSize {
    double size;
    QFont::Weight weight;
    bool operator==(const BaseFontSize&) const = default;
};

// The factor of a stored preference string; exact, case-sensitive match.
double textSizeFactorFor(const std::optional<QString>& stored);
// The factor of the preference now stored in the settings; read on every call.
double textSizeFactor();

BaseFontSize baseFontSize(TextStyle style);

namespace Font {

// The one font family of the interface: Inter when installed, else the
// desktop's default family.
QString family();

// The font of a text style at the given factor.
QFont scaled(TextStyle style, double factor);
QFont scaledWeight(TextStyle style, QFont::Weight weight, double factor);
// The same at the current preference.
QFont scaled(TextStyle style);
QFont scaledWeight(TextStyle style, QFont::Weight weight);

// A fixed size outside the text styles: `points` × the text-size factor.
QFont fixed(double points, QFont::Weight weight = QFont::Normal);

QFont scaledBody();
QFont scaledSubheadline();
QFont scaledCallout();
QFont scaledCaption2();
QFont scaledBodySemibold();
QFont scaledTitleSemibold();
QFont scaledTitle2Semibold();
QFont scaledTitle3Semibold();
QFont scaledLargeTitleBold();
QFont scaledLargeTitleSemibold();

} // namespace Font
