/*
 * Checks how a conversation is classified, which people stand for it and what title it gets. Kind,
 * workspace and the internal flag together decide the classification and the icon. The faces come
 * from the recent people and are completed from the full list, and the title falls back to the
 * name when none is given.
 */
#include "OrbrinCore/Chat/Conversation.h"

#include <gtest/gtest.h>

namespace {

Person person(const char* id)
{
    return {QString::fromLatin1(id), std::nullopt, std::nullopt};
}

// Leaving the title unset here is what makes the default title test work. The constructor takes
// its arguments by position, so a new parameter has to be added both here and in the directly
// built conversation below.
Conversation conversation(Conversation::Kind kind, std::optional<QString> workspace, bool internal)
{
    return Conversation(QStringLiteral("c1"), QStringLiteral("o"), QStringLiteral("general"), kind, internal,
                        std::move(workspace), std::nullopt, 0, std::nullopt, std::nullopt, {}, std::nullopt,
                        std::nullopt, std::nullopt, std::nullopt, std::nullopt, {});
}

QStringList ids(const QList<Person>& people)
{
    QStringList out;
    for (const auto& p : people)
        out.push_back(p.id);
    return out;
}

} // namespace

TEST(Conversation, KindsAndIcons)
{
    EXPECT_FALSE(EnumText::from<Conversation::Kind>(u"Direct"));
    EXPECT_FALSE(EnumText::from<Conversation::Kind>(u"channel"));
    EXPECT_EQ(EnumText::from<Conversation::Kind>(u"group"), Conversation::Kind::group);

    struct Case {
        Conversation conversation;
        bool personal, spaceChannel, teamOnly;
        const char* icon;
    };
    // Kind comes first: a direct conversation stays personal even with a workspace and the
    // internal flag. For the internal kind the flag makes the difference between an open space
    // channel with "Users" and a team-only one with "Lock".
    const Case cases[] = {
        {conversation(Conversation::Kind::direct, QStringLiteral("w"), true), true, false, false, "User"},
        {conversation(Conversation::Kind::group, std::nullopt, false), true, false, false, "Users"},
        {conversation(Conversation::Kind::topic, std::nullopt, false), false, false, false, "Hash"},
        {conversation(Conversation::Kind::internal, QStringLiteral("w"), false), false, true, false, "Users"},
        {conversation(Conversation::Kind::internal, QStringLiteral("w"), true), false, true, true, "Lock"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.conversation.isPersonal(), c.personal);
        EXPECT_EQ(c.conversation.isSpaceChannel(), c.spaceChannel);
        EXPECT_EQ(c.conversation.isTeamOnlyChannel(), c.teamOnly);
        EXPECT_EQ(c.conversation.iconName(), QString::fromLatin1(c.icon));
    }
}

TEST(Conversation, Faces)
{
    Conversation c = conversation(Conversation::Kind::group, std::nullopt, false);
    // At most two faces are shown, so the third recent person is left out.
    c.recent = {person("A"), person("B"), person("C")};
    EXPECT_EQ(ids(c.faces()), (QStringList {QStringLiteral("A"), QStringLiteral("B")}));
    // One recent person is not enough for two faces, so the full list supplies the other. A is in
    // both lists but must appear once.
    c.recent = {person("A")};
    c.people = {person("A"), person("B"), person("C")};
    EXPECT_EQ(ids(c.faces()), (QStringList {QStringLiteral("A"), QStringLiteral("B")}));
    // With nobody recent the full list is used alone, and a single face is a valid result.
    c.recent = {};
    c.people = {person("C")};
    EXPECT_EQ(ids(c.faces()), QStringList {QStringLiteral("C")});
    c.people = {};
    EXPECT_TRUE(c.faces().isEmpty());
    c.recent = {person("A")};
    c.people = {person("A"), person("B")};
    EXPECT_EQ(ids(c.faces()), (QStringList {QStringLiteral("A"), QStringLiteral("B")}));
}

TEST(Conversation, TitleDefaultsToThePlainName)
{
    const Conversation c = conversation(Conversation::Kind::topic, std::nullopt, false);
    EXPECT_EQ(c.title, (ChatTitle {ChatTitle::Plain {QStringLiteral("general")}}));
    // The name "x" differs from the title passed in, which shows that a given title is not
    // replaced by the name.
    const Conversation titled(QStringLiteral("c"), QStringLiteral("o"), QStringLiteral("x"), Conversation::Kind::internal,
                              true, QStringLiteral("w"), std::nullopt, 0, std::nullopt, std::nullopt, {},
                              ChatTitle {ChatTitle::SpaceTeam {QStringLiteral("Web")}}, std::nullopt, std::nullopt,
                              std::nullopt, std::nullopt, {});
    EXPECT_EQ(titled.title, (ChatTitle {ChatTitle::SpaceTeam {QStringLiteral("Web")}}));
    // Both titles hold the text "Web", so equality has to compare the type of title as well as its
    // text.
    EXPECT_NE((ChatTitle {ChatTitle::Plain {QStringLiteral("Web")}}), (ChatTitle {ChatTitle::SpaceTeam {QStringLiteral("Web")}}));
    EXPECT_NE(qHash(ChatTitle {ChatTitle::General {}}), qHash(ChatTitle {ChatTitle::Kind {Conversation::Kind::client}}));
}
