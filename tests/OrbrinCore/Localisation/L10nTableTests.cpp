/*
 * Exercises the string table from its small rules up to loading: language choice, argument
 * equality, plural forms, number grouping, placeholder substitution, then decoding and concurrent
 * first use. Rendering cases read a fixture catalogue that is parsed once and shared, so the
 * fixture's entries are part of the expectations. Two fallbacks run through the tests: a key
 * without a usable entry renders as itself, and a catalogue with a structural fault becomes empty
 * as a whole. The last test uses the program's own catalogue instead of the fixture.
 */
#include "OrbrinCore/Localisation/L10nTable.h"

#include <gtest/gtest.h>

#include <QString>

#include <atomic>
#include <latch>
#include <thread>
#include <vector>

using namespace L10nTable;

namespace {

// ORBRIN_TEST_FIXTURES has to be a string literal defined by the build, because it is joined to
// the path at compile time.
const QString fixturePath = QStringLiteral(ORBRIN_TEST_FIXTURES "/Localisation/Fixture.xcstrings");

const Catalog& fixture()
{
    // Parsed on the first call and kept until the program ends, so references into it stay valid
    // across tests. A file that cannot be read would leave it empty; the size check in
    // ValidFixtureIgnoresUnreadMembers catches that.
    static const Catalog catalog = readCatalog(fixturePath);
    return catalog;
}

Argument num(qint64 value) { return Argument::number(value); }
Argument txt(const char* value) { return Argument::text(QString::fromUtf8(value)); }

} // namespace

TEST(L10nLanguage, RawValuesAreExact)
{
    EXPECT_EQ(languageFromRawValue(QStringLiteral("cs")), Language::cs);
    EXPECT_EQ(languageFromRawValue(QStringLiteral("en")), Language::en);
    // Neither case nor region is forgiven here, unlike in chooseLanguage, which accepts a region
    // after "en".
    EXPECT_EQ(languageFromRawValue(QStringLiteral("EN")), std::nullopt);
    EXPECT_EQ(languageFromRawValue(QStringLiteral("cs-CZ")), std::nullopt);
    // List equality includes the order, so Czech must come first. The extra parentheses keep the
    // comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(allLanguages(), (QList<Language>{Language::cs, Language::en}));
    EXPECT_EQ(rawValue(Language::en), QStringLiteral("en"));
}

// One entry decides: the first localization, or the first language if there are no localizations.
// English needs a lower-case "en", with or without a region, and anything else ends in Czech.
TEST(L10nLanguage, ChoiceFollowsFirstPreference)
{
    struct Case {
        QStringList localizations;
        QStringList languages;
        Language expected;
    };
    // {"de", "en"} gives Czech because the second entry is not tried, and {"sk"} with {"en"} gives
    // Czech because a present localization outranks the languages.
    const Case cases[] = {
        {{"en-GB"}, {"cs"}, Language::en},
        {{"en_US"}, {}, Language::en},
        {{"sk"}, {"en"}, Language::cs},
        {{"EN"}, {}, Language::cs},
        {{"de", "en"}, {}, Language::cs},
        {{}, {"en-US", "cs"}, Language::en},
        {{}, {"cs", "en"}, Language::cs},
        {{}, {}, Language::cs},
    };
    for (const Case& c : cases)
        EXPECT_EQ(chooseLanguage(c.localizations, c.languages), c.expected) << c.localizations.join(',').toStdString();
}

TEST(L10nArgument, EqualityByKindAndCanonicalText)
{
    EXPECT_NE(num(1), txt("1"));
    EXPECT_EQ(txt("X"), txt("X"));
    // "é" precomposed and as "e" with a combining acute.
    EXPECT_EQ(txt("\xc3\xa9"), txt("e\xcc\x81"));
    // Equal arguments must hash alike, or a hashed container would miss the entry when the same
    // letter arrives in its other Unicode form.
    EXPECT_EQ(qHash(txt("\xc3\xa9")), qHash(txt("e\xcc\x81")));
    // Shows that the kind enters the hash and not just the digits.
    EXPECT_NE(qHash(num(1)), qHash(txt("1")));
}

TEST(L10nPlural, CategoriesPerLanguage)
{
    // One letter per form makes it visible which variant was picked.
    const PluralMap withZero{{"zero", {{"Z"}}}, {"one", {{"O"}}}, {"few", {{"F"}}}, {"many", {{"M"}}}, {"other", {{"T"}}}};
    PluralMap withoutZero = withZero;
    // Works on a copy, so withZero keeps its zero form for the comparison.
    withoutZero.remove(QStringLiteral("zero"));
    struct Case {
        Language language;
        qint64 count;
        const char* withZero;
        const char* withoutZero;
    };
    // Czech uses one for 1, few for 2 to 4 and other for the rest, including 21 and -1. A zero
    // form, where present, is taken for 0 in both languages; without it 0 falls to other, hence
    // "Z" against "T".
    const Case cases[] = {
        {Language::cs, 1, "O", "O"},  {Language::cs, 2, "F", "F"},  {Language::cs, 4, "F", "F"},
        {Language::cs, 5, "T", "T"},  {Language::cs, 0, "Z", "T"},  {Language::cs, 21, "T", "T"},
        {Language::cs, -1, "T", "T"}, {Language::en, 0, "Z", "T"},  {Language::en, 1, "O", "O"},
        {Language::en, 2, "T", "T"},  {Language::en, 4, "T", "T"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pluralVariant(withZero, c.count, c.language), QString::fromUtf8(c.withZero)) << c.count;
        EXPECT_EQ(pluralVariant(withoutZero, c.count, c.language), QString::fromUtf8(c.withoutZero)) << c.count;
    }
    // The category of 0 is other even though pluralVariant prefers a zero form; that preference is
    // a separate step, not a category.
    EXPECT_EQ(pluralCategoryName(0, Language::cs), QStringLiteral("other"));
    EXPECT_EQ(pluralCategoryName(3, Language::cs), QStringLiteral("few"));
    EXPECT_EQ(pluralCategoryName(3, Language::en), QStringLiteral("other"));

    // A missing category falls back to other: in Czech, 1 and 3 both give "T" here. There is no
    // fallback in the opposite direction, so with just a one form the count 3 yields an empty
    // text.
    const PluralMap onlyOther{{"other", {{"T"}}}};
    const PluralMap onlyOne{{"one", {{"O"}}}};
    for (qint64 count : {0, 1, 3, 7}) {
        EXPECT_EQ(pluralVariant(onlyOther, count, Language::cs), QStringLiteral("T"));
        EXPECT_EQ(pluralVariant(PluralMap{}, count, Language::cs), QString());
    }
    EXPECT_EQ(pluralVariant(onlyOne, 3, Language::cs), QString());
}

TEST(L10nNumber, GroupedForTheLanguage)
{
    EXPECT_EQ(formatNumber(1234, Language::en), QStringLiteral("1,234"));
    EXPECT_EQ(formatNumber(-1234567, Language::en), QStringLiteral("-1,234,567"));
    EXPECT_EQ(formatNumber(999, Language::cs), QStringLiteral("999"));
    // The Czech group separator is a no-break space, written as its two UTF-8 bytes. The literal
    // is split after it because a hex escape would otherwise swallow the digits 234.
    EXPECT_EQ(formatNumber(1234, Language::cs), QString::fromUtf8("1\xc2\xa0" "234"));
}

// One rendering of a fixture key. The name becomes part of the gtest name, so it must be unique
// and hold letters, digits or underscores.
struct RenderCase {
    const char* name;
    const char* key;
    Arguments arguments;
    Language language;
    const char* expected;
};

// Carries the parameter; the cases run under names such as
// Cases/L10nRender.RendersFixture/CzechOne, which is the form to use in a test filter.
class L10nRender : public testing::TestWithParam<RenderCase> {};

TEST_P(L10nRender, RendersFixture)
{
    const RenderCase& c = GetParam();
    EXPECT_EQ(text(fixture(), QString::fromUtf8(c.key), c.arguments, c.language).toStdString(), std::string(c.expected));
}

// A plural entry is chosen by the first argument; when that is missing or a text, the form for
// zero comes back raw, with "%%" and specifiers left in. Inside a substitution a missing or text
// argument counts as 0 instead: tasks.summary with just 21 gives "21 tasks in 0 days ()", the
// empty brackets being the absent third argument. A well-formed specifier without an argument
// disappears, while a malformed one, or one with an overlong index, stays as written. A key
// lacking the requested language does not borrow from the other one.
INSTANTIATE_TEST_SUITE_P(Cases, L10nRender, testing::Values(
    RenderCase{"CzechOne", "files.count", {num(1)}, Language::cs, "1 soubor"},
    RenderCase{"CzechFew", "files.count", {num(3)}, Language::cs, "3 soubory"},
    RenderCase{"CzechOther", "files.count", {num(5)}, Language::cs, "5 souborů"},
    RenderCase{"CzechZeroWithoutZeroVariant", "files.count", {num(0)}, Language::cs, "0 souborů"},
    RenderCase{"CzechGrouped", "files.count", {num(1234)}, Language::cs, "1\xc2\xa0" "234 souborů"},
    RenderCase{"EnglishZero", "files.count", {num(0)}, Language::en, "No files"},
    RenderCase{"EnglishOne", "files.count", {num(1)}, Language::en, "1 file"},
    RenderCase{"EnglishOther", "files.count", {num(1234)}, Language::en, "1,234 files"},
    RenderCase{"PluralWithoutArgumentsIsVariantForZeroUntouched", "plural.raw", {}, Language::cs,
               "%1$@ má 100%% a %#@tasks@"},
    RenderCase{"PluralWithTextFirstIsVariantForZeroUntouched", "plural.raw", {txt("A")}, Language::cs,
               "%1$@ má 100%% a %#@tasks@"},
    RenderCase{"EmptyPluralMapWinsOverStringUnit", "plural.raw", {num(2)}, Language::en, ""},
    RenderCase{"SubstitutionsInBothLanguagesCs", "tasks.summary", {num(3), num(5), txt("Q1")}, Language::cs,
               "3 úkoly za 5 dní (Q1)"},
    RenderCase{"SubstitutionsInBothLanguagesEn", "tasks.summary", {num(1), num(2), txt("Q1")}, Language::en,
               "1 task in 2 days (Q1)"},
    RenderCase{"SubstitutionOnTextArgumentCountsZero", "tasks.summary", {num(1), txt("x"), txt("Q1")}, Language::cs,
               "1 úkol za 0 dní (Q1)"},
    RenderCase{"SubstitutionBeyondArgumentsCountsZero", "tasks.summary", {num(21)}, Language::en,
               "21 tasks in 0 days ()"},
    RenderCase{"PositionalOutOfOrder", "moved", {num(1234), txt("Eva"), txt("Archiv")}, Language::en,
               "Eva moved 1,234 items to Archiv"},
    RenderCase{"PositionalMissingArgumentDropsSpecifier", "moved", {num(2)}, Language::cs,
               " přesunul(a) 2 položek do "},
    RenderCase{"MalformedSpecifiersStay", "format.edge", {txt("a")}, Language::en,
               "100% [][][%@][%1$d][%1$x][%٣$@][%99999999999999999999$@] %"},
    RenderCase{"MissingKey", "no.such.key", {num(1), txt("x")}, Language::cs, "no.such.key"},
    RenderCase{"MissingLanguageHasNoFallback", "only.english", {}, Language::cs, "only.english"},
    RenderCase{"RegionalMemberIsNeverUsed", "only.english", {}, Language::en, "English only"},
    RenderCase{"NoLocalizations", "no.localizations", {num(1)}, Language::en, "no.localizations"},
    RenderCase{"EmptyLocalizationRendersEmpty", "empty.localization", {}, Language::cs, ""},
    RenderCase{"EmptyVariationsRendersEmpty", "empty.localization", {}, Language::en, ""}),
    [](const testing::TestParamInfo<RenderCase>& param) { return std::string(param.param.name); });

TEST(L10nRender, PositionalFormsAndEscapes)
{
    const Arguments args{txt("a"), num(1234)};
    // The argument's kind decides the output, not the letters of the specifier: 1234 is grouped
    // under both forms, and a text is accepted where a number is announced.
    EXPECT_EQ(substitute(QStringLiteral("%2$lld/%2$@/%1$lld"), Language::en, args), QStringLiteral("1,234/1,234/a"));
    EXPECT_EQ(substitute(QStringLiteral("%1$@"), Language::en, {}), QString());
    // The escape is consumed first from the left, which leaves "1$@" as ordinary characters.
    EXPECT_EQ(substitute(QStringLiteral("%%1$@"), Language::en, args), QStringLiteral("%1$@"));
    EXPECT_EQ(substitute(QStringLiteral("100%"), Language::en, args), QStringLiteral("100%"));
    EXPECT_EQ(substitute(QStringLiteral("%1$"), Language::en, args), QStringLiteral("%1$"));
    EXPECT_EQ(substitute(QStringLiteral("%1"), Language::en, args), QStringLiteral("%1"));
    // Inserted texts are not scanned again.
    EXPECT_EQ(substitute(QStringLiteral("%1$@"), Language::en, {txt("%1$@ 50%%")}), QStringLiteral("%1$@ 50%%"));
    // Positions count from 1 as in the specifiers, so with two arguments both 0 and 3 lie outside.
    EXPECT_EQ(argumentAt(0, args), std::nullopt);
    EXPECT_EQ(argumentAt(3, args), std::nullopt);
    EXPECT_EQ(argumentAt(2, args), num(1234));
}

TEST(L10nRender, HasLocalizationWhateverItHolds)
{
    EXPECT_TRUE(hasLocalization(fixture(), QStringLiteral("empty.localization"), Language::cs));
    EXPECT_TRUE(hasLocalization(fixture(), QStringLiteral("only.english"), Language::en));
    EXPECT_FALSE(hasLocalization(fixture(), QStringLiteral("only.english"), Language::cs));
    EXPECT_FALSE(hasLocalization(fixture(), QStringLiteral("no.localizations"), Language::cs));
    EXPECT_FALSE(hasLocalization(fixture(), QStringLiteral("no.localizations"), Language::en));
    EXPECT_FALSE(hasLocalization(Catalog{}, QStringLiteral("files.count"), Language::cs));
}

TEST(L10nCatalogDecoding, ValidFixtureIgnoresUnreadMembers)
{
    ASSERT_EQ(fixture().size(), 8);
    const Localization& cs = fixture()[QStringLiteral("plural.raw")].localizations[QStringLiteral("cs")];
    EXPECT_TRUE(cs.stringUnit.has_value());
    // Both optionals must be filled before the next check dereferences them; ASSERT leaves the
    // test where EXPECT would go on.
    ASSERT_TRUE(cs.variations && cs.variations->plural);
    EXPECT_EQ(cs.variations->plural->size(), 1);
}

// Decoding is all or nothing: one faulty entry also discards the good one beside it.
TEST(L10nCatalogDecoding, AnyStructuralFaultEmptiesTheCatalogue)
{
    const QByteArray good = R"("good": {"localizations": {"cs": {"stringUnit": {"value": "ok"}}}})";
    // Each row breaks one rule: localizations is required, a string unit needs a text value, a
    // plural form needs its string unit, and a substitution needs a whole-number argNum as well as
    // a plural map. Both 1.5 and "1" are refused as argNum.
    const char* faults[] = {
        R"("bad": {})",
        R"("bad": {"localizations": []})",
        R"("bad": {"localizations": {"cs": "text"}})",
        R"("bad": {"localizations": {"cs": {"stringUnit": {}}}})",
        R"("bad": {"localizations": {"cs": {"stringUnit": {"value": 3}}}})",
        R"("bad": {"localizations": {"cs": {"variations": {"plural": {"one": {}}}}}})",
        R"("bad": {"localizations": {"cs": {"variations": {"plural": []}}}})",
        R"("bad": {"localizations": {"cs": {"substitutions": {"n": {"variations": {"plural": {}}}}}}})",
        R"("bad": {"localizations": {"cs": {"substitutions": {"n": {"argNum": 1}}}}})",
        R"("bad": {"localizations": {"cs": {"substitutions": {"n": {"argNum": 1, "variations": {}}}}}})",
        R"("bad": {"localizations": {"cs": {"substitutions": {"n": {"argNum": 1.5, "variations": {"plural": {}}}}}}})",
        R"("bad": {"localizations": {"cs": {"substitutions": {"n": {"argNum": "1", "variations": {"plural": {}}}}}}})",
    };
    const QByteArray valid = "{\"strings\": {" + good + "}}";
    // Proves that the good entry decodes alone, so an empty result in the loop comes from the
    // added fault.
    ASSERT_EQ(decodeCatalog(valid).size(), 1);
    for (const char* fault : faults) {
        const QByteArray document = "{\"strings\": {" + good + ", " + QByteArray(fault) + "}}";
        EXPECT_TRUE(decodeCatalog(document).isEmpty()) << fault;
    }
    for (const char* document : {"", "[]", "{}", "{\"strings\": []}", "{\"strings\": {", "null"})
        EXPECT_TRUE(decodeCatalog(QByteArray(document)).isEmpty()) << document;
    // Optional members given as null are absent.
    const QByteArray nulls = R"({"strings": {"k": {"localizations": {"cs": {"stringUnit": null, "variations": null, "substitutions": null}}}}})";
    // The entry exists but holds nothing, so it renders as an empty text and not as the key "k".
    EXPECT_EQ(text(decodeCatalog(nulls), QStringLiteral("k"), {}, Language::cs), QString());
}

TEST(L10nCatalogDecoding, BrokenOrMissingFileRendersEveryKeyAsItself)
{
    for (const QString& path : {QStringLiteral(ORBRIN_TEST_FIXTURES "/Localisation/Broken.xcstrings"),
                                QStringLiteral(ORBRIN_TEST_FIXTURES "/Localisation/Missing.xcstrings")}) {
        // The loader runs on the first get(), and path is copied into it so that it does not
        // depend on the loop variable.
        LazyCatalog lazy([path] { return readCatalog(path); });
        EXPECT_TRUE(lazy.get().isEmpty());
        // With an empty catalogue the arguments and the language make no difference, even for
        // plural keys.
        for (const char* key : {"files.count", "moved", "tasks.summary"})
            for (Language language : allLanguages())
                EXPECT_EQ(text(lazy.get(), QString::fromUtf8(key), {num(2), txt("X")}, language), QString::fromUtf8(key));
    }
}

TEST(L10nLoading, ConcurrentFirstUseLoadsOnce)
{
    constexpr int threads = 8;
    // Atomic because several threads would count at once if the loader ran more than once.
    std::atomic<int> loads = 0;
    LazyCatalog lazy([&loads] {
        ++loads;
        return readCatalog(fixturePath);
    });
    // Holds the workers back until all eight have arrived, so that their first get() calls fall
    // close together and compete for the load.
    std::latch start(threads);
    // Sized in advance, so each worker writes its own element without a lock and nothing is
    // reallocated meanwhile.
    std::vector<QString> results(threads);
    std::vector<std::thread> workers;
    for (int i = 0; i < threads; ++i) {
        // The index is copied because the loop goes on changing it; the rest is taken by reference
        // and outlives the workers thanks to the joins below.
        workers.emplace_back([&, i] {
            start.arrive_and_wait();
            results[static_cast<size_t>(i)] = text(lazy.get(), QStringLiteral("files.count"), {num(i + 1)}, Language::en);
        });
    }
    for (auto& worker : workers)
        worker.join();
    EXPECT_EQ(loads.load(), 1);
    // Worker 0 asked for a count of 1 and gets the singular; the others asked for 2 to 8.
    for (int i = 0; i < threads; ++i)
        EXPECT_EQ(results[static_cast<size_t>(i)], i == 0 ? QStringLiteral("1 file") : QStringLiteral("%1 files").arg(i + 1));
}

TEST(L10nLoading, ShippedCatalogueLoadsFromResources)
{
    std::vector<std::thread> workers;
    // Holds int rather than bool, since std::vector<bool> packs its elements into shared words and
    // parallel writes to neighbours would race.
    std::vector<int> loaded(4);
    for (size_t i = 0; i < loaded.size(); ++i)
        workers.emplace_back([&loaded, i] { loaded[i] = hasLocalization(QStringLiteral("account.saving"), Language::cs); });
    // The results may be read once the joins have finished the writes.
    for (auto& worker : workers)
        worker.join();
    for (int value : loaded)
        EXPECT_TRUE(value);
    EXPECT_FALSE(catalog().isEmpty());
    EXPECT_TRUE(hasLocalization(QStringLiteral("account.saving"), Language::en));
}
