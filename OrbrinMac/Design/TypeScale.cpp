/*
 * Turns the stored text-size preference into a factor and builds the interface's fonts with it. A
 * text style gives a base size and weight; the size is multiplied by the factor, and the weight
 * stays unless the caller names another. The overloads without a factor read the settings during
 * the call, so a font built earlier keeps its size until it is built again.
 */
#include "OrbrinMac/Design/TypeScale.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QSettings>

double textSizeFactorFor(const std::optional<QString>& stored)
{
    if (!stored)
        return 1.0;
    // The factors are 15/16 here and 17/16 for "large": the 13-point body becomes 12.1875 or
    // 13.8125 points.
    if (*stored == u"small")
        return 0.9375;
    if (*stored == u"large")
        return 1.0625;
    return 1.0;
}

double textSizeFactor()
{
    const QVariant value = QSettings().value(QStringLiteral("orbrin.textSize"));
    // A value of another type counts as no preference, even where Qt could convert it to text.
    if (!value.isValid() || value.userType() != QMetaType::QString)
        return 1.0;
    return textSizeFactorFor(value.toString());
}

BaseFontSize baseFontSize(TextStyle style)
{
    switch (style) {
    case TextStyle::largeTitle: return {26, QFont::Normal};
    case TextStyle::title: return {22, QFont::Normal};
    case TextStyle::title2: return {17, QFont::Normal};
    case TextStyle::title3: return {15, QFont::Normal};
    case TextStyle::headline: return {13, QFont::Bold};
    case TextStyle::subheadline: return {11, QFont::Normal};
    case TextStyle::callout: return {12, QFont::Normal};
    case TextStyle::footnote: return {10, QFont::Normal};
    case TextStyle::caption: return {10, QFont::Normal};
    case TextStyle::caption2: return {10, QFont::Medium};
    // Body leaves the switch for the return below it, which also covers a value outside the enum.
    case TextStyle::body: break;
    }
    return {13, QFont::Normal};
}

namespace Font {

QString family()
{
    // The lambda runs on the first call only, and its result is kept for the life of the process.
    // That call needs an existing QGuiApplication, because it queries the font database.
    static const QString name = [] {
        if (QFontDatabase::families().contains(QStringLiteral("Inter")))
            return QStringLiteral("Inter");
        return QGuiApplication::font().family();
    }();
    return name;
}

namespace {

QFont systemFont(double points, QFont::Weight weight)
{
    QFont font(family());
    font.setPointSizeF(points);
    font.setWeight(weight);
    return font;
}

} // namespace

// The platform's text-style fonts are the base sizes of the table; at the
// standard size they are used as they are, at the others the base size is
// multiplied by the factor.
QFont scaled(TextStyle style, double factor)
{
    const BaseFontSize base = baseFontSize(style);
    if (factor == 1.0)
        return systemFont(base.size, base.weight);
    return systemFont(base.size * factor, base.weight);
}

QFont scaledWeight(TextStyle style, QFont::Weight weight, double factor)
{
    // The style supplies just the size here; its base weight is replaced.
    QFont font = scaled(style, factor);
    font.setWeight(weight);
    return font;
}

QFont scaled(TextStyle style) { return scaled(style, textSizeFactor()); }
QFont scaledWeight(TextStyle style, QFont::Weight weight) { return scaledWeight(style, weight, textSizeFactor()); }

// For example, 10 points become 10.625 at the large setting.
QFont fixed(double points, QFont::Weight weight) { return systemFont(points * textSizeFactor(), weight); }

QFont scaledBody() { return scaled(TextStyle::body); }
QFont scaledSubheadline() { return scaled(TextStyle::subheadline); }
QFont scaledCallout() { return scaled(TextStyle::callout); }
QFont scaledCaption2() { return scaled(TextStyle::caption2); }
QFont scaledBodySemibold() { return scaledWeight(TextStyle::body, QFont::DemiBold); }
QFont scaledTitleSemibold() { return scaledWeight(TextStyle::title, QFont::DemiBold); }
QFont scaledTitle2Semibold() { return scaledWeight(TextStyle::title2, QFont::DemiBold); }
QFont scaledTitle3Semibold() { return scaledWeight(TextStyle::title3, QFont::DemiBold); }
QFont scaledLargeTitleBold() { return scaledWeight(TextStyle::largeTitle, QFont::Bold); }
QFont scaledLargeTitleSemibold() { return scaledWeight(TextStyle::largeTitle, QFont::DemiBold); }

} // namespace Font
