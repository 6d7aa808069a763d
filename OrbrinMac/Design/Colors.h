#pragma once

#include "OrbrinCore/Identity/Accent.h"
#include "OrbrinCore/Tasks/LabelColor.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <optional>

// Named colours of the palette resource (a light and a dark value per name)
// and the functions that turn colour-bearing values into those names.
namespace Colors {

QString labelColorName(LabelColor color);
QString labelSubtleName(LabelColor color);
QString accentColorName(Accent accent);
QString accentSubtleName(Accent accent);
QString accentWashName(Accent accent);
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
