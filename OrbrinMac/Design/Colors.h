#pragma once

#include "OrbrinCore/JSON/EnumText.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <optional>

namespace Design {

// Colour-bearing enums of the records, by their raw values.
enum class LabelColor { red, orange, yellow, green, teal, blue, violet, pink, gray };
enum class Accent { blue, indigo, magenta, red, orange, yellow, green, graphite, violet, teal };

constexpr auto enumTexts(LabelColor)
{
    return std::to_array<EnumEntry<LabelColor>>({{LabelColor::red, "red"}, {LabelColor::orange, "orange"},
        {LabelColor::yellow, "yellow"}, {LabelColor::green, "green"}, {LabelColor::teal, "teal"},
        {LabelColor::blue, "blue"}, {LabelColor::violet, "violet"}, {LabelColor::pink, "pink"},
        {LabelColor::gray, "gray"}});
}

constexpr auto enumTexts(Accent)
{
    return std::to_array<EnumEntry<Accent>>({{Accent::blue, "blue"}, {Accent::indigo, "indigo"},
        {Accent::magenta, "magenta"}, {Accent::red, "red"}, {Accent::orange, "orange"},
        {Accent::yellow, "yellow"}, {Accent::green, "green"}, {Accent::graphite, "graphite"},
        {Accent::violet, "violet"}, {Accent::teal, "teal"}});
}

} // namespace Design

// Named colours of the palette resource (a light and a dark value per name)
// and the functions that turn colour-bearing values into those names.
namespace Colors {

QString labelColorName(Design::LabelColor color);
QString labelSubtleName(Design::LabelColor color);
QString accentColorName(Design::Accent accent);
QString accentSubtleName(Design::Accent accent);
QString accentWashName(Design::Accent accent);
// The colour of a space or an avatar from its stored colour name.
QString spaceColorName(const std::optional<QString>& name);
// The colour of an optional module.
QString moduleColorName(QStringView key);

enum class Appearance { light, dark };

// The named colour in the given appearance; an unknown name is magenta, so
// that a missing palette entry is visible (tests check every name exists).
QColor named(QStringView name, Appearance appearance);
// The named colour in the current appearance of the design theme.
QColor named(QStringView name);
bool has(QStringView name);
QStringList allNames();

// WCAG relative luminance and contrast ratio (alpha ignored).
double relativeLuminance(const QColor& color);
double contrastRatio(const QColor& a, const QColor& b);

} // namespace Colors
