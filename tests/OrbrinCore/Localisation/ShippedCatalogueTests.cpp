/*
 * Compares the loaded string catalogue with the key list from L10n::catalogue(), which gives each
 * key its argument kinds. The first test checks that Czech and English entries exist. The next two
 * read the raw stored texts through pluralForms and textsOf, looking at plural forms and
 * placeholders, and the last two go through L10nTable::text to see the rendered result. Faults are
 * collected in a list and asserted once at the end, so a single run shows many broken keys
 * together.
 */
#include "OrbrinCore/Localisation/L10nCatalogue.h"
#include "OrbrinCore/Localisation/L10nTable.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

using L10nTable::Argument;
using L10nTable::Language;

namespace {

const L10nTable::Catalog& shipped()
{
    return L10nTable::catalog();
}

// Flattens one localization into label and text pairs, so that a fault can name the form it came
// from. The plain text is labelled "text", a direct plural by its form such as "few", and a plural
// inside a substitution by name and form, such as "files.few".
QList<std::pair<QString, QString>> textsOf(const L10nTable::Localization& localization)
{
    QList<std::pair<QString, QString>> texts;
    // The three sources are tested independently, because a localization may hold a plain text and
    // substitutions side by side. An empty localization gives an empty list.
    if (localization.stringUnit)
        texts.push_back({QStringLiteral("text"), localization.stringUnit->value});
    if (localization.variations && localization.variations->plural)
        for (auto it = localization.variations->plural->cbegin(); it != localization.variations->plural->cend(); ++it)
            texts.push_back({it.key(), it.value().stringUnit.value});
    if (localization.substitutions)
        for (const auto& [name, substitution] : *localization.substitutions)
            for (auto it = substitution.variations.plural.cbegin(); it != substitution.variations.plural.cend(); ++it)
                texts.push_back({name + QLatin1Char('.') + it.key(), it.value().stringUnit.value});
    return texts;
}

// Gathers the form names from direct plurals and from substitutions into one set. An empty set
// means that the text doesn't vary by count.
QSet<QString> pluralForms(const L10nTable::Localization& localization)
{
    QSet<QString> forms;
    if (localization.variations && localization.variations->plural)
        for (auto it = localization.variations->plural->cbegin(); it != localization.variations->plural->cend(); ++it)
            forms.insert(it.key());
    if (localization.substitutions)
        for (const auto& [name, substitution] : *localization.substitutions)
            for (auto it = substitution.variations.plural.cbegin(); it != substitution.variations.plural.cend(); ++it)
                forms.insert(it.key());
    return forms;
}

} // namespace

TEST(ShippedCatalogue, EveryKeyHasBothLanguages)
{
    // An empty catalogue would report each key as missing twice, so the test stops here with one
    // plain message.
    ASSERT_FALSE(shipped().isEmpty()) << "the shipped catalogue did not load";
    QStringList missing;
    for (const auto& entry : L10n::catalogue())
        for (const Language language : {Language::cs, Language::en})
            if (!L10nTable::hasLocalization(entry.key, language))
                missing.push_back(entry.key + QLatin1Char('/') + L10nTable::rawValue(language));
    EXPECT_TRUE(missing.isEmpty()) << missing.size() << " missing, e.g. " << missing.mid(0, 10).join(QStringLiteral(", ")).toStdString();
}

TEST(ShippedCatalogue, PluralTextsHaveTheirForms)
{
    QStringList faults;
    for (const auto& entry : L10n::catalogue()) {
        const auto found = shipped().constFind(entry.key);
        // A key the catalogue lacks has no forms to check, and dereferencing the end iterator
        // would be undefined.
        if (found == shipped().cend())
            continue;
        for (const Language language : {Language::cs, Language::en}) {
            // value() returns a default localization when the language is absent. It has no forms,
            // so the check below skips it.
            const auto localization = found->localizations.value(L10nTable::rawValue(language));
            const QSet<QString> forms = pluralForms(localization);
            if (forms.isEmpty())
                continue;
            // Czech separates 2 to 4 ("few") from 5 and up ("other"), while English needs two
            // forms. The test below asks for a subset, so extra forms such as "many" are accepted.
            const QSet<QString> needed = language == Language::cs ? QSet<QString> {QStringLiteral("one"), QStringLiteral("few"), QStringLiteral("other")}
                                                                   : QSet<QString> {QStringLiteral("one"), QStringLiteral("other")};
            if (!forms.contains(needed))
                faults.push_back(entry.key + QLatin1Char('/') + L10nTable::rawValue(language));
        }
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QStringLiteral(", ")).toStdString();
}

TEST(ShippedCatalogue, PlaceholdersMatchTheArguments)
{
    // Accepts %1$@, %2$lld, %%, %arg and %#@name@. The number and type groups are filled by the
    // numbered alternative alone, so an unnumbered %@ doesn't match and ends up as a stray
    // percent.
    static const QRegularExpression specifier(QStringLiteral("%(?:(\\d+)\\$(@|lld)|%|arg|#@[A-Za-z0-9_]+@)"));
    static const QRegularExpression anyPercent(QStringLiteral("%"));
    QStringList faults;
    for (const auto& entry : L10n::catalogue()) {
        const auto found = shipped().constFind(entry.key);
        if (found == shipped().cend())
            continue;
        for (const Language language : {Language::cs, Language::en}) {
            const auto localization = found->localizations.value(L10nTable::rawValue(language));
            for (const auto& [form, text] : textsOf(localization)) {
                // Starts from the raw number of percent signs and takes off those that belong to a
                // recognised specifier. "%1$lld %%" has 3: one goes with the number and two with
                // the escape, leaving 0. "50 % off" keeps 1 and is reported.
                qsizetype percents = text.count(QLatin1Char('%'));
                auto it = specifier.globalMatch(text);
                while (it.hasNext()) {
                    const auto match = it.next();
                    percents -= match.captured(0) == QLatin1String("%%") ? 2 : 1;
                    if (match.captured(1).isEmpty())
                        continue;
                    // Placeholders count from 1 and the argument list from 0. %0$@ gives -1, as
                    // does a number too long to convert, since toLongLong then returns 0.
                    const qsizetype index = match.captured(1).toLongLong() - 1;
                    const bool wantsNumber = match.captured(2) == QLatin1String("lld");
                    // The range tests must come before the lookup, which would otherwise index
                    // outside the list.
                    if (index < 0 || index >= entry.arguments.size() || entry.arguments[index].isNumber() != wantsNumber)
                        faults.push_back(entry.key + QLatin1Char('/') + form + QLatin1Char(' ') + match.captured(0));
                }
                if (percents != 0)
                    faults.push_back(entry.key + QLatin1Char('/') + form + QStringLiteral(" stray %"));
            }
        }
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << ": " << faults.mid(0, 20).join(QStringLiteral(", ")).toStdString();
}

TEST(ShippedCatalogue, RendersEveryKeyWithoutLeftovers)
{
    QStringList faults;
    for (const auto& entry : L10n::catalogue()) {
        L10nTable::Arguments arguments;
        // The number 3 takes the "few" form in Czech and "other" in English, so the rendering
        // passes through plural selection in both.
        for (const auto& kind : entry.arguments)
            arguments.push_back(kind.isNumber() ? Argument::number(3) : Argument::text(QStringLiteral("Ab")));
        for (const Language language : {Language::cs, Language::en}) {
            const QString text = L10nTable::text(entry.key, arguments, language);
            // Getting the key back counts as a failure, as does a leftover substitution, %arg or
            // numbered placeholder.
            if (text.isEmpty() || text == entry.key || text.contains(QLatin1String("%#@")) || text.contains(QLatin1String("%arg"))
                || text.contains(QRegularExpression(QStringLiteral("%\\d+\\$"))))
                faults.push_back(entry.key + QLatin1Char('/') + L10nTable::rawValue(language) + QStringLiteral(": ") + text);
        }
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << ": " << faults.mid(0, 10).join(QStringLiteral(" | ")).toStdString();
}

TEST(ShippedCatalogue, CzechPluralsReadNaturally)
{
    // A few screens' worth of counted texts, one / few / many.
    const auto cs = [](const char* key, qint64 n) { return L10nTable::text(QString::fromLatin1(key), {Argument::number(n)}, Language::cs); };
    // 1, 2 and 5 fall into three different Czech plural forms, so neighbouring counts must give
    // different texts.
    EXPECT_NE(cs("ads.syncErrors", 1), cs("ads.syncErrors", 2));
    EXPECT_NE(cs("ads.syncErrors", 2), cs("ads.syncErrors", 5));
}
