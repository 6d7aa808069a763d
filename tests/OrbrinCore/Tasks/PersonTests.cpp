/*
 * Checks the initials a Person shows: the upper-cased first characters of at most two words, or
 * "?" when the name has none.
 */
#include "OrbrinCore/Tasks/Person.h"

#include <gtest/gtest.h>

namespace {

TEST(Person, Initials)
{
    // Tabs and repeated spaces separate words too, and later words are ignored. The emoji case
    // needs the whole surrogate pair taken as one character.
    const std::vector<std::pair<std::optional<QString>, QString>> cases {{std::nullopt, "?"}, {"", "?"}, {"   ", "?"},
        {"anna maria novak", "AM"}, {"anna", "A"}, {"  jan\tnov\u00e1k ", "JN"}, {"Eva Svobodov\u00e1 Mal\u00e1 Nov\u00e1", "ES"},
        {"\u010den\u011bk", "\u010c"}, {"\U0001F600 smile", "\U0001F600S"}};
    for (const auto& [name, initials] : cases) {
        Person person;
        person.name = name;
        EXPECT_EQ(person.initials(), initials) << name.value_or("<absent>").toStdString();
    }
}

} // namespace
