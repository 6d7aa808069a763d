#pragma once

#include "OrbrinCore/Navigation/Destination.h"

#include <QList>
#include <QLocale>
#include <QString>

// What the brand pages and the brand sidebar know of a brand section.
namespace BrandSections {

enum class Group { base, identity, create, ai, outputs };

constexpr auto enumTexts(Group)
{
    return std::to_array<EnumEntry<Group>>({{Group::base, "base"}, {Group::identity, "identity"},
        {Group::create, "create"}, {Group::ai, "ai"}, {Group::outputs, "outputs"}});
}

QList<BrandSection> all();
QList<Group> groups();
// The sections of a group, in section order; `overview` belongs to none.
QList<BrandSection> sections(Group group);
// The group's title, a localisable text.
QString groupTitle(Group group);

// The section's title, a localisable text.
QString title(BrandSection section);
// The section's icon as an OrbrinIcon case name.
QString icon(BrandSection section);
// The ten sections strategy through motion, which make up the brand manual.
bool isManual(BrandSection section);

// An integer percent in the locale's percent format ("74 %", "74%").
QString percentText(qint64 percent, const QLocale& locale);

} // namespace BrandSections
