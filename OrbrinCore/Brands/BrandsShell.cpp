/*
 * Finds a section's readiness by a linear scan and returns a copy.
 */
#include "OrbrinCore/Brands/BrandsShell.h"

std::optional<BrandsShell::SectionReadiness> BrandsShell::sectionReadiness(const QString& key) const
{
    for (const auto& section : readiness.sections)
        if (section.key == key)
            return section;
    return std::nullopt;
}
