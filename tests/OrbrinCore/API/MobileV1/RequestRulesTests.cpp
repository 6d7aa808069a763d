/*
 * Pins the limits that requests publish through their static rules() tables. Each test looks a
 * rule up by its JSON key with MobileRuleTable::find, which gives null for a key without a rule,
 * and then probes the rule on both sides of its limits. Checking the table sizes as well means
 * that a rule added to one of those tables fails here until the test is updated.
 */
#include "OrbrinCore/API/MobileEndpoint.h"
#include "OrbrinCore/API/MobileV1/CrmCompanies.h"
#include "OrbrinCore/API/MobileV1/CrmCompany.h"
#include "OrbrinCore/API/MobileV1/CrmDeal.h"
#include "OrbrinCore/API/MobileV1/CrmDeals.h"
#include "OrbrinCore/API/MobileV1/CrmPerson.h"
#include "OrbrinCore/API/MobileV1/CrmProposal.h"
#include "OrbrinCore/API/MobileV1/CrmWrites.h"
#include "OrbrinCore/API/MobileV1/DeviceEndpoints.h"
#include "OrbrinCore/API/MobileV1/TaskWrites.h"

#include <gtest/gtest.h>

using namespace MobileV1;

static_assert(MobileEndpoint<CrmCompanies> && MobileEndpoint<CrmCompany> && MobileEndpoint<CrmDeals>
              && MobileEndpoint<CrmDeal> && MobileEndpoint<CrmPerson> && MobileEndpoint<CrmProposal>);

namespace {

// Plain letters take one UTF-16 unit each, so the length asked for is the same whether a rule
// counts units or visible characters. A length of 0 gives an empty string.
QString text(qsizetype length)
{
    return QString(length, QLatin1Char('a'));
}

// The table is held by reference, so whatever rules() returns has to outlive the array of cases.
struct TextCase {
    const char* table;
    const MobileRules& rules;
    const char* key;
    qsizetype length;
    bool passes;
};

} // namespace

TEST(RequestRules, CrmPageReadsLimitTheOrganisationSlugOnly)
{
    const std::pair<const char*, const MobileRules*> tables[] = {
        {"companies", &CrmCompanies::Request::rules()}, {"company", &CrmCompany::Request::rules()},
        {"deals", &CrmDeals::Request::rules()},         {"deal", &CrmDeal::Request::rules()},
        {"person", &CrmPerson::Request::rules()},       {"proposal", &CrmProposal::Request::rules()},
    };
    // SCOPED_TRACE adds the table's name to any failure inside the loop, which would otherwise not
    // show which of the tables was being checked.
    for (const auto& [name, rules] : tables) {
        SCOPED_TRACE(name);
        EXPECT_EQ(rules->size(), 1);
        const MobileRule* slug = MobileRuleTable::find(*rules, QStringLiteral("orgSlug"));
        // ASSERT_NE leaves the whole test on null, so the calls through the pointer below are
        // never reached without a rule.
        ASSERT_NE(slug, nullptr);
        EXPECT_FALSE(slug->checkText(QString()));
        EXPECT_TRUE(slug->checkText(text(1)));
        EXPECT_TRUE(slug->checkText(text(120)));
        EXPECT_FALSE(slug->checkText(text(121)));
        // Even the company table must have no rule for companyId.
        EXPECT_EQ(MobileRuleTable::find(*rules, QStringLiteral("companyId")), nullptr);
    }
}

TEST(RequestRules, TextLimitsOfTheWrites)
{
    // The lengths sit right at a limit: a title of 200 passes and 201 fails, a token of 7 fails
    // and 8 passes. Length 0 passes for newCompany but fails for title, statusId and body, so
    // those also need at least one character.
    const TextCase cases[] = {
        {"file e-mail", FileEmail::Request::rules(), "newCompany", 200, true},
        {"file e-mail", FileEmail::Request::rules(), "newCompany", 201, false},
        {"file e-mail", FileEmail::Request::rules(), "newCompany", 0, true},
        {"contact", FileEmail::Contact::rules(), "name", 200, true},
        {"contact", FileEmail::Contact::rules(), "name", 201, false},
        {"contact", FileEmail::Contact::rules(), "email", 320, true},
        {"contact", FileEmail::Contact::rules(), "email", 321, false},
        {"task", CreateTask::Request::rules(), "title", 0, false},
        {"task", CreateTask::Request::rules(), "title", 200, true},
        {"task", CreateTask::Request::rules(), "title", 201, false},
        {"task", CreateTask::Request::rules(), "description", 10000, true},
        {"task", CreateTask::Request::rules(), "description", 10001, false},
        {"status", SetTaskStatus::Request::rules(), "statusId", 0, false},
        {"status", SetTaskStatus::Request::rules(), "statusId", 64, true},
        {"status", SetTaskStatus::Request::rules(), "statusId", 65, false},
        {"comment", AddTaskComment::Request::rules(), "body", 0, false},
        {"comment", AddTaskComment::Request::rules(), "body", 5000, true},
        {"comment", AddTaskComment::Request::rules(), "body", 5001, false},
        {"device", RegisterDevice::Request::rules(), "token", 7, false},
        {"device", RegisterDevice::Request::rules(), "token", 8, true},
        {"device", RegisterDevice::Request::rules(), "token", 2048, true},
        {"device", RegisterDevice::Request::rules(), "token", 2049, false},
        {"removal", RemoveDevice::Request::rules(), "token", 7, false},
        {"removal", RemoveDevice::Request::rules(), "token", 2049, false},
    };
    for (const auto& c : cases) {
        const MobileRule* rule = MobileRuleTable::find(c.rules, QString::fromLatin1(c.key));
        ASSERT_NE(rule, nullptr) << c.table << " " << c.key;
        EXPECT_EQ(rule->checkText(text(c.length)), c.passes) << c.table << " " << c.key << " " << c.length;
    }
}

TEST(RequestRules, NumbersAndCountsOfTheTaskWrite)
{
    const MobileRules& rules = CreateTask::Request::rules();
    EXPECT_EQ(rules.size(), 4);
    const MobileRule* priority = MobileRuleTable::find(rules, QStringLiteral("priority"));
    ASSERT_NE(priority, nullptr);
    // The range is closed at both ends: 0 and 3 pass, while their outer neighbours -1 and 4 fail.
    EXPECT_TRUE(priority->checkNumber(0));
    EXPECT_TRUE(priority->checkNumber(3));
    EXPECT_FALSE(priority->checkNumber(4));
    EXPECT_FALSE(priority->checkNumber(-1));
    const MobileRule* assignees = MobileRuleTable::find(rules, QStringLiteral("assigneeIds"));
    ASSERT_NE(assignees, nullptr);
    EXPECT_TRUE(assignees->checkCount(20));
    EXPECT_FALSE(assignees->checkCount(21));
    EXPECT_EQ(MobileRuleTable::find(rules, QStringLiteral("workspaceId")), nullptr);
    EXPECT_EQ(MobileRuleTable::find(AddTaskComment::Request::rules(), QStringLiteral("taskId")), nullptr);
    EXPECT_EQ(SetTaskStatus::Request::rules().size(), 1);
    // The single rule here is the one for newCompany; the limits on a contact's name and e-mail
    // live in the separate table of FileEmail::Contact.
    EXPECT_EQ(FileEmail::Request::rules().size(), 1);
}
