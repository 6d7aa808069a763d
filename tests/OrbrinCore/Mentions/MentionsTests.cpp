/*
 * Pins down how mentions travel through a text as tokens of the form @[name](id). The tests cover
 * reading tokens back (split, plain, ids), building them (token, encode), finding the name being
 * typed after an @ (query) and ranking people against it (score). Expected tokens come from the
 * local tokenOf rather than from Mentions::token, so the reading side is checked independently of
 * the writing side.
 */
#include "OrbrinCore/Mentions/Mentions.h"

#include <gtest/gtest.h>

using Mentions::Part;

namespace {

const QString ana = QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e");
const QString bob = QStringLiteral("7c9e6679-7425-40de-944b-e07fc1f90ae7");

// Joins the pieces without any checking, which lets the tests build malformed tokens too.
QString tokenOf(const QString& name, const QString& id)
{
    return "@[" + name + "](" + id + ")";
}

} // namespace

TEST(Mentions, SplitsTextsIntoParts)
{
    EXPECT_TRUE(Mentions::split("").isEmpty());
    EXPECT_EQ(Mentions::split("hello"), QList<Part> {Part::plainText("hello")});
    EXPECT_EQ(Mentions::split(tokenOf("Ana", ana)), QList<Part> {Part::mention(ana, "Ana")});
    EXPECT_EQ(Mentions::split(tokenOf("Ana", ana) + " " + tokenOf("Bob", bob)),
              (QList<Part> {Part::mention(ana, "Ana"), Part::plainText(" "), Part::mention(bob, "Bob")}));
    EXPECT_EQ(Mentions::split("hi " + tokenOf("Ana", ana) + "!"),
              (QList<Part> {Part::plainText("hi "), Part::mention(ana, "Ana"), Part::plainText("!")}));

    // Each text breaks one rule: an upper-case id, an empty name, a line break in the name, a name
    // of 121 characters, a missing closing bracket, and an id that isn't a UUID. The whole text
    // must then come back as a single plain part.
    const QList<QString> broken = {tokenOf("Ana", ana.toUpper()), tokenOf("", ana), tokenOf("A\nna", ana),
                                   tokenOf(QString(121, 'x'), ana), "@[Ana(" + ana + ")", tokenOf("Ana", "123")};
    for (const QString& text : broken)
        EXPECT_EQ(Mentions::split(text), QList<Part> {Part::plainText(text)}) << text.toStdString();
    // 120 characters is the longest name still read as a mention.
    EXPECT_EQ(Mentions::split(tokenOf(QString(120, 'x'), ana)).front().kind, Part::Kind::mention);
}

TEST(Mentions, PlainAndIds)
{
    EXPECT_EQ(Mentions::plain("no tokens @ here"), QStringLiteral("no tokens @ here"));
    EXPECT_EQ(Mentions::plain("ask " + tokenOf("Ana Nová", ana) + " now"), QStringLiteral("ask @Ana Nová now"));
    // The result keeps the order of first appearance and drops repeats by id, so the last token
    // adds nothing although its name differs.
    const QString three = tokenOf("Ana", ana) + tokenOf("Bob", bob) + tokenOf("Ana", ana) + tokenOf("A", ana);
    EXPECT_EQ(Mentions::ids(three), (QList<QString> {ana, bob}));
}

TEST(Mentions, TokenCleansTheName)
{
    // Brackets would end the name early, so they turn into spaces and the ends are trimmed: "[Ana]
    // Nová" keeps two spaces in the middle. The id is lowered, as split rejects upper case.
    EXPECT_EQ(Mentions::token(ana.toUpper(), QStringLiteral("[Ana] Nová"), "?"), tokenOf("Ana  Nová", ana));
    EXPECT_EQ(Mentions::token(ana, std::nullopt, "?"), tokenOf("?", ana));
    EXPECT_EQ(Mentions::token(ana, QStringLiteral(" \t "), "?"), tokenOf("?", ana));
    EXPECT_EQ(Mentions::token(ana, QString(130, 'y'), "?"), tokenOf(QString(120, 'y'), ana));
}

TEST(Mentions, EncodeReplacesPickedNames)
{
    // Two people share the name "Jan", which is also the start of "Jan Novák"; the entry with an
    // empty name must not match a bare @.
    const QList<Mentions::Person> picked = {{ana, "Jan"}, {bob, "Jan"}, {bob, "Jan Novák"}, {ana, ""}};
    EXPECT_EQ(Mentions::encode("@Jan and @Jan", picked), tokenOf("Jan", ana) + " and " + tokenOf("Jan", bob));
    // Picks with the same name are used up in order, and the last one serves any further
    // occurrences.
    EXPECT_EQ(Mentions::encode("@Jan, @Jan, @Jan", picked),
              tokenOf("Jan", ana) + ", " + tokenOf("Jan", bob) + ", " + tokenOf("Jan", bob));
    EXPECT_EQ(Mentions::encode("@Janek", picked), QStringLiteral("@Janek"));
    EXPECT_EQ(Mentions::encode("x@Jan", picked), "x" + tokenOf("Jan", ana));
    // The longer name has to win, otherwise "Jan" would match and leave " Novák" behind as text.
    EXPECT_EQ(Mentions::encode("@Jan Novák hi", picked), tokenOf("Jan Novák", bob) + " hi");
    // A token already in the text stays as it is and uses up no pick, so the typed @Jan still gets
    // the first person.
    const QString existing = tokenOf("Jan", ana) + " @Jan";
    EXPECT_EQ(Mentions::encode(existing, picked), tokenOf("Jan", ana) + " " + tokenOf("Jan", ana));
}

TEST(Mentions, QueryBeingTyped)
{
    // The query runs from the last @ to the end of the text. That @ may follow a bracket or a
    // space but not a letter, and the query may hold one inner space but no leading space or line
    // break. 30 characters pass and 31 don't.
    const std::vector<std::pair<QString, std::optional<QString>>> cases = {
        {"Hello @an", "an"},       {"Hello @", ""},         {"a@b", std::nullopt},       {"(@an", "an"},
        {"@", ""},                 {"no at", std::nullopt}, {"@one two three", std::nullopt}, {"@one two", "one two"},
        {"@ an", std::nullopt},    {"@" + QString(31, 'x'), std::nullopt}, {"@" + QString(30, 'x'), QString(30, 'x')},
        {"@an\nb", std::nullopt},  {"mail a@b.cz then @jo", "jo"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(Mentions::query(text), expected) << text.toStdString();
}

TEST(Mentions, ScoreBands)
{
    EXPECT_EQ(Mentions::score("", "Anna"), 1.0);
    EXPECT_EQ(Mentions::score("  ", "Anna"), 1.0);
    // A match at the start scores 100 less a hundredth of the name's length, here 99.96, so
    // shorter names rank higher. A later word's start gives 80 on the same scale.
    EXPECT_DOUBLE_EQ(*Mentions::score("an", "Anna"), 100 - 4 / 100.0);
    EXPECT_DOUBLE_EQ(*Mentions::score("NO", "Jan Novák"), 80 - 9 / 100.0);
    // A match inside a word loses a tenth per position: "ovak" begins at index 5, giving 59.5.
    // Accents and case are ignored.
    EXPECT_DOUBLE_EQ(*Mentions::score("ovak", "Jan Novák"), 60 - 5 / 10.0);
    // Letters found in order but apart form the lowest band. Of nine characters three are matched,
    // and the other six cost a tenth each, giving 39.4.
    EXPECT_DOUBLE_EQ(*Mentions::score("jnk", "Jan Novák"), 40 - 6 / 10.0);
    EXPECT_EQ(Mentions::score("xyz", "Jan Novák"), std::nullopt);
    EXPECT_DOUBLE_EQ(*Mentions::score("ČEŇ", "čeněk"), 100 - 5 / 100.0);
}
