/*
 * Keeps the title and icon of each brand section in a table indexed by the section's enum value,
 * with a compile-time check that holds table and enum in step. Group membership and the manual's
 * range are written separately from the table, so a new section has to be placed in those too.
 * Percent texts are formatted by ICU, with a plain form as fallback.
 */
#include "OrbrinCore/Brands/BrandSections.h"

#include "OrbrinCore/Localisation/L10nTable.h"

#include <unicode/locid.h>
#include <unicode/measunit.h>
#include <unicode/numberformatter.h>

namespace {

using L10nTable::literal;

struct Facts {
    BrandSection section;
    const char* title;
    // Read as Latin-1 by icon(), so these names must stay ASCII, while the titles go through
    // literal().
    const char* icon;
};

// Rows stand in enum order because facts() uses the enum value as the index. Icons may repeat, as
// "layers" does.
constexpr Facts table[] {
    {BrandSection::overview, "Přehled", "layers"},
    {BrandSection::strategy, "Strategie", "compass"},
    {BrandSection::audience, "Publikum", "users"},
    {BrandSection::voice, "Hlas a tón", "messageSquare"},
    {BrandSection::logo, "Logo", "gem"},
    {BrandSection::colors, "Barvy", "palette"},
    {BrandSection::typography, "Typografie", "fileText"},
    {BrandSection::photography, "Fotografie", "camera"},
    {BrandSection::graphics, "Grafické prvky", "layers"},
    {BrandSection::layout, "Layout a mřížka", "layoutGrid"},
    {BrandSection::motion, "Pohyb a zvuk", "play"},
    {BrandSection::generator, "Generátor", "zap"},
    {BrandSection::templates, "Šablony", "kanban"},
    {BrandSection::documents, "Dokumenty a prezentace", "fileText"},
    {BrandSection::creatives, "Kreativy", "picture"},
    {BrandSection::assets, "Assety", "folder"},
    {BrandSection::context, "Kontext pro AI", "library"},
    {BrandSection::skills, "Dovednosti", "box"},
    {BrandSection::compliance, "Kontrola souladu", "shieldCheck"},
    {BrandSection::exportSection, "Export a brandbook", "download"},
    {BrandSection::sharing, "Sdílení", "share2"},
    {BrandSection::versions, "Verze", "history"},
};

// Expects the values 0, 1, 2 and so on, then a row count of `versions` + 1, so a swapped, missing
// or repeated row stops the build. The check assumes that `versions` is the last enumerator.
constexpr bool inSectionOrder()
{
    int i = 0;
    for (const Facts& f : table)
        if (static_cast<int>(f.section) != i++)
            return false;
    return i == static_cast<int>(BrandSection::versions) + 1;
}
static_assert(inSectionOrder());

const Facts& facts(BrandSection section)
{
    // The section must be a declared enumerator, since its value is the index as it stands.
    return table[static_cast<int>(section)];
}

} // namespace

namespace BrandSections {

QList<BrandSection> all()
{
    QList<BrandSection> out;
    for (const Facts& f : table)
        out.append(f.section);
    return out;
}

QList<Group> groups()
{
    return {Group::base, Group::identity, Group::create, Group::ai, Group::outputs};
}

QList<BrandSection> sections(Group group)
{
    using S = BrandSection;
    switch (group) {
    case Group::base: return {S::strategy, S::audience, S::voice};
    case Group::identity: return {S::logo, S::colors, S::typography, S::photography, S::graphics, S::layout, S::motion};
    case Group::create: return {S::generator, S::templates, S::documents, S::creatives, S::assets};
    case Group::ai: return {S::context, S::skills, S::compliance};
    case Group::outputs: return {S::exportSection, S::sharing, S::versions};
    }
    // Reached only for a value outside the enum. The switch has no default, so a compiler can warn
    // when a new group is left out.
    return {};
}

QString groupTitle(Group group)
{
    switch (group) {
    case Group::base: return literal("Základ");
    case Group::identity: return literal("Identita");
    case Group::create: return literal("Tvorba");
    case Group::ai: return literal("Pro AI");
    case Group::outputs: return literal("Výstupy");
    }
    return {};
}

QString title(BrandSection section)
{
    return literal(facts(section).title);
}

QString icon(BrandSection section)
{
    return QString::fromLatin1(facts(section).icon);
}

bool isManual(BrandSection section)
{
    // Relies on the enum order: the range spans the base and identity groups, 3 + 7 = 10 sections.
    // A section inserted between these two ends becomes part of the manual.
    return section >= BrandSection::strategy && section <= BrandSection::motion;
}

QString percentText(qint64 percent, const QLocale& locale)
{
    using namespace icu::number;
    // ICU calls do nothing once the status holds an error, so one variable can run through the
    // whole chain and be checked before the text is used.
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale icuLocale = icu::Locale::forLanguageTag(locale.bcp47Name().toStdString(), status);
    if (U_SUCCESS(status)) {
        // The percent unit adds the sign without scaling, so 74 stays 74 and does not become 7400.
        const auto formatted = NumberFormatter::with()
                                   .unit(icu::MeasureUnit::getPercent())
                                   .precision(Precision::integer())
                                   .locale(icuLocale)
                                   .formatInt(percent, status);
        const icu::UnicodeString text = formatted.toString(status);
        // Both string types hold UTF-16 units, so the buffer can be copied as it is; the length is
        // passed because the buffer need not end in a null.
        if (U_SUCCESS(status))
            return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
    }
    return QString::number(percent) + QLatin1Char('%');
}

} // namespace BrandSections
