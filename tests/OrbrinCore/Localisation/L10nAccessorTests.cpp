/*
 * Holds the localisation catalogue, the key file and the generated accessors to one another. The
 * catalogue is first compared with the key file line by line, then with fixed tallies and a strict
 * order. After that each generated case is called with sample arguments and must give what the
 * table gives for the same key and arguments. The last test fixes how keys turn into C++ names,
 * mostly at compile time. Argument kinds are compared throughout as one joined text.
 */
#include "L10nAccessorCases.h"

#include "OrbrinCore/Localisation/L10n/Account.h"
#include "OrbrinCore/Localisation/L10n/AccountSettings.h"
#include "OrbrinCore/Localisation/L10n/Ads.h"
#include "OrbrinCore/Localisation/L10n/App.h"
#include "OrbrinCore/Localisation/L10n/Automations.h"
#include "OrbrinCore/Localisation/L10n/Companies.h"
#include "OrbrinCore/Localisation/L10n/SpaceData.h"
#include "OrbrinCore/Localisation/L10n/WorkspaceUI.h"
#include "OrbrinCore/Localisation/L10nCatalogue.h"
#include "OrbrinCore/Localisation/L10nTable.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QMap>
#include <QSet>

#include <type_traits>

namespace {

using L10nTable::Argument;

// Gives the kinds in parameter order, such as "number,number,text", and an empty text when there
// are no arguments. The key file and the expected tallies use the same form.
QString kindsText(const L10nTable::Arguments& arguments)
{
    QStringList kinds;
    for (const Argument& argument : arguments)
        kinds.append(argument.isNumber() ? QStringLiteral("number") : QStringLiteral("text"));
    return kinds.join(QLatin1Char(','));
}

} // namespace

TEST(L10nCatalogue, MatchesTheKeyFile)
{
    // The path comes from a macro that the build must define as a string literal.
    QFile file(QStringLiteral(ORBRIN_L10N_KEYS));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    QStringList lines;
    while (!file.atEnd()) {
        // Drops the line break, so the last line of the file needs one too or it would lose a
        // character. Lines that start with # are comments and are not counted.
        const QString line = QString::fromLatin1(file.readLine()).chopped(1);
        if (!line.startsWith(QLatin1Char('#')))
            lines.append(line);
    }
    const auto& catalogue = L10n::catalogue();
    // Stops the test on a mismatch, because the loop below uses one index for both lists.
    ASSERT_EQ(catalogue.size(), lines.size());
    // A line is the key, a tab and the kinds. A key without arguments therefore still ends in a
    // tab.
    for (qsizetype i = 0; i < catalogue.size(); ++i)
        EXPECT_EQ(catalogue[i].key + QLatin1Char('\t') + kindsText(catalogue[i].arguments), lines[i]);
}

TEST(L10nCatalogue, CountsAndOrder)
{
    const auto& catalogue = L10n::catalogue();
    // Adding or removing a key changes this number and the tallies further down, which have to be
    // updated together.
    ASSERT_EQ(catalogue.size(), 6824);
    // Storage is reserved for exactly the entries it holds, and the next check shows that repeated
    // calls return the same object.
    EXPECT_EQ(catalogue.capacity(), catalogue.size());
    EXPECT_EQ(&catalogue, &L10n::catalogue());
    EXPECT_EQ(catalogue.first().key, QStringLiteral("account.currentPassword"));
    EXPECT_TRUE(catalogue.first().arguments.isEmpty());
    EXPECT_EQ(catalogue.last().key, QStringLiteral("workspaceUI.week.orgTitle"));
    EXPECT_TRUE(catalogue.last().arguments.isEmpty());

    QMap<QString, int> bySequence;
    QMap<int, int> byCount, byComponents;
    QSet<QString> firstComponents, hyphenated;
    int numbers = 0, texts = 0, shortest = 100, longest = 0;
    for (qsizetype i = 0; i < catalogue.size(); ++i) {
        const auto& entry = catalogue[i];
        if (i > 0) {
            // Strictly ascending order also rules out duplicate keys. Comparing Latin-1 bytes puts
            // capitals before small letters.
            EXPECT_LT(catalogue[i - 1].key.toLatin1(), entry.key.toLatin1()) << entry.key.toStdString();
        }
        ++bySequence[kindsText(entry.arguments)];
        ++byCount[static_cast<int>(entry.arguments.size())];
        const QStringList components = entry.key.split(QLatin1Char('.'));
        ++byComponents[static_cast<int>(components.size())];
        firstComponents.insert(components.first());
        if (entry.key.contains(QLatin1Char('-')))
            hyphenated.insert(entry.key);
        shortest = std::min(shortest, static_cast<int>(entry.key.size()));
        longest = std::max(longest, static_cast<int>(entry.key.size()));
        for (const Argument& argument : entry.arguments) {
            if (argument.isNumber()) {
                ++numbers;
                // The catalogue's own sample arguments are 2 and "X"; the accessor test further
                // down uses 1234 as its number.
                EXPECT_EQ(argument, Argument::number(2));
            } else {
                ++texts;
                EXPECT_EQ(argument, Argument::text(QStringLiteral("X")));
            }
        }
    }
    // The counts add up to the catalogue size: 5982 + 715 + 108 + 17 + 2 = 6824.
    EXPECT_EQ(byCount, (QMap<int, int>{{0, 5982}, {1, 715}, {2, 108}, {3, 17}, {4, 2}}));
    EXPECT_EQ(bySequence, (QMap<QString, int>{
        {"", 5982}, {"text", 456}, {"number", 259}, {"text,text", 67}, {"number,number", 33},
        {"text,text,text", 8}, {"number,text", 5}, {"text,number", 3}, {"number,number,number", 3},
        {"number,number,text", 2}, {"text,number,text", 2}, {"text,text,number", 2},
        {"number,number,number,number", 1}, {"text,text,text,text", 1}}));
    // The two totals agree with the tally by argument count: 715 + 2 * 108 + 3 * 17 + 4 * 2 = 990
    // = 354 + 636.
    EXPECT_EQ(numbers, 354);
    EXPECT_EQ(texts, 636);
    // These add up to 6824 as well; no key has fewer than two or more than six components.
    EXPECT_EQ(byComponents, (QMap<int, int>{{2, 1183}, {3, 4101}, {4, 1123}, {5, 381}, {6, 36}}));
    EXPECT_EQ(firstComponents.size(), 118);
    EXPECT_EQ(shortest, 8);
    EXPECT_EQ(longest, 56);
    // Hyphens cannot appear in a C++ name, so these keys need a changed accessor name, as
    // last_month shows below.
    EXPECT_EQ(hyphenated, (QSet<QString>{"ads.periods.last-month", "companies.event.task-done",
                                         "orgSettings.integrations.names.google-ads"}));

    QMap<QString, QString> kindsOf;
    for (const auto& entry : catalogue)
        kindsOf.insert(entry.key, kindsText(entry.arguments));
    // One or more keys for several of the kind sequences, including mixed ones in which the order
    // of number and text matters.
    const std::pair<const char*, const char*> signatures[] = {
        {"account.typeName", "text"},
        {"app.mac.frontaHotovoOdlozenoPredanoZahozeno", "number,number,number,number"},
        {"weeklyReview.dayAria", "text,text,text,text"},
        {"app.mac.faze", "number,number,text"},
        {"automations.sentence.summaryIf", "text,number,text"},
        {"brandApp.create.importFrame", "text,text,number"},
        {"app.ios.text2", "text,number"},
        {"deals.forecast.riskEarly", "number,text"},
        {"ads.flat", ""},
        {"accountSettings.notifications.categories.reminders.title", ""},
    };
    // The default "missing" separates an unknown key from a known key without arguments, whose
    // kinds text is empty.
    for (const auto& [key, kinds] : signatures)
        EXPECT_EQ(kindsOf.value(QString::fromLatin1(key), QStringLiteral("missing")), QString::fromLatin1(kinds)) << key;
}

// Every accessor passes its own key and its arguments in parameter order: with
// the same sample arguments it gives what the table gives for that key.
TEST(L10nAccessors, EveryKeyHasExactlyOneAccessorPassingItsKey)
{
    const auto calls = L10nAccessorCases::all();
    const auto& catalogue = L10n::catalogue();
    // Equal sizes, together with no repeated key and no unknown key in the loop, prove that each
    // catalogue key has exactly one case.
    ASSERT_EQ(calls.size(), static_cast<size_t>(catalogue.size()));
    QMap<QString, QString> kindsOf;
    for (const auto& entry : catalogue)
        kindsOf.insert(entry.key, kindsText(entry.arguments));
    QSet<QString> seen;
    for (const auto& call : calls) {
        const QString key = QString::fromLatin1(call.key);
        EXPECT_FALSE(seen.contains(key)) << call.key;
        seen.insert(key);
        // Stops here on an unknown key, since the comparisons below would have nothing valid to
        // compare with.
        ASSERT_TRUE(kindsOf.contains(key)) << call.key;
        EXPECT_EQ(call.kinds.join(QLatin1Char(',')), kindsOf.value(key)) << call.key;
        L10nTable::Arguments arguments;
        for (const QString& kind : call.kinds) {
            // These must be the same samples that the generated calls pass, 1234 and "X", or the
            // texts would differ for reasons unrelated to the accessor.
            arguments.append(kind == QLatin1String("number") ? Argument::number(L10nAccessorCases::sampleNumber)
                                                            : Argument::text(L10nAccessorCases::sampleText()));
        }
        // Both sides use the current language, so the comparison does not depend on which one is
        // set.
        EXPECT_EQ(call.call().toStdString(),
                  L10nTable::text(key, arguments, L10nTable::currentLanguage()).toStdString()) << call.key;
    }
}

TEST(L10nAccessors, NamingRuleExamples)
{
    // Comparing function pointer types settles name and signature during compilation, so a renamed
    // accessor or a changed parameter stops the build. Among the rules shown, a group such as
    // deal_won_project becomes DealWonProject, a leading digit gets an underscore as in _7, a
    // hyphen turns into an underscore, and the keyword new becomes new_.
    static_assert(std::is_same_v<decltype(&L10n::AccountSettings::Notifications::Categories::Mentions::hint),
                                 QString (*)(const QString&)>);
    static_assert(std::is_same_v<decltype(&L10n::Automations::Recipes::DealWonProject::hint), QString (*)()>);
    static_assert(std::is_same_v<decltype(&L10n::Companies::Type_::prospect), QString (*)()>);
    static_assert(std::is_same_v<decltype(&L10n::App::Ios::jsteOffline2), QString (*)()>);
    static_assert(std::is_same_v<decltype(&L10n::Companies::Record::Event::Answer::changes_requested), QString (*)()>);
    static_assert(std::is_same_v<decltype(&L10n::Ads::Periods::_7), QString (*)()>);
    static_assert(std::is_same_v<decltype(&L10n::Ads::Periods::last_month), QString (*)()>);
    static_assert(std::is_same_v<decltype(&L10n::Automations::new_), QString (*)()>);
    static_assert(std::is_same_v<decltype(&L10n::App::Mac::faze), QString (*)(qint64, qint64, const QString&)>);
    static_assert(std::is_same_v<decltype(&L10n::App::Mac::linux), QString (*)()>);
    static_assert(std::is_same_v<decltype(&L10n::WorkspaceUI::Fin::LastMonths::_12), QString (*)()>);
    static_assert(std::is_same_v<decltype(&L10n::SpaceData::Db::Op::any_of), QString (*)()>);

    // Read once so that the expected texts below all use one language.
    const auto lang = L10nTable::currentLanguage();
    // Pairs an accessor's text with the table's text for the key written out in full, which ties
    // the C++ name to its key. In the faze example the two numbers differ, 3 and 7, so swapping
    // them would show wherever the text uses both.
    const std::pair<QString, QString> examples[] = {
        {L10n::Account::saving(), L10nTable::text("account.saving", {}, lang)},
        {L10n::AccountSettings::Notifications::Categories::Mentions::hint("Eva"),
         L10nTable::text("accountSettings.notifications.categories.mentions.hint", {Argument::text("Eva")}, lang)},
        {L10n::Automations::Recipes::DealWonProject::hint(),
         L10nTable::text("automations.recipes.deal_won_project.hint", {}, lang)},
        {L10n::Companies::Type_::prospect(), L10nTable::text("companies.type.prospect", {}, lang)},
        {L10n::Ads::Periods::_7(), L10nTable::text("ads.periods.7", {}, lang)},
        {L10n::Ads::Periods::last_month(), L10nTable::text("ads.periods.last-month", {}, lang)},
        {L10n::Automations::new_(), L10nTable::text("automations.new", {}, lang)},
        {L10n::App::Mac::faze(3, 7, "Návrh"),
         L10nTable::text("app.mac.faze", {Argument::number(3), Argument::number(7), Argument::text("Návrh")}, lang)},
    };
    for (const auto& [actual, expected] : examples)
        EXPECT_EQ(actual.toStdString(), expected.toStdString());
    // The shipped catalogue's plural text for a number argument.
    EXPECT_EQ(L10n::Ads::syncErrors(3),
              L10nTable::text("ads.syncErrors", {Argument::number(3)}, lang));
}
