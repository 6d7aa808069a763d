/*
 * Checks how an organization's navigation is turned into the groups of the More list. Module texts
 * from the navigation are mapped to items, filed by group and compared in order with the expected
 * result. The second argument of groups() decides about campaigns and has three states: false
 * hides the group, while true and nullopt differ only in what happens when nothing is listed for
 * it.
 */
#include "OrbrinCore/Records/Organization.h"
#include "OrbrinCore/Sidebars/MoreCatalog.h"

#include <gtest/gtest.h>

namespace {

using K = MoreGroup::Kind;
using I = MoreItem;

Organization organization(OrgNavigation navigation)
{
    Organization o;
    o.id = QStringLiteral("o1");
    o.navigation = std::move(navigation);
    return o;
}

TEST(MoreCatalog, EmptyNavigation)
{
    // With nothing configured, spaces, trash, favorites and inbox remain, and groups without items
    // are left out. True adds a campaigns group with an item of its own.
    const QList<MoreGroup> closed = MoreCatalog::groups(organization({}), false);
    EXPECT_EQ(closed, (QList<MoreGroup> {{K::organization, {I::spaces, I::trash}}, {K::personal, {I::favorites, I::inbox}}}));
    const QList<MoreGroup> open = MoreCatalog::groups(organization({}), true);
    EXPECT_EQ(open, (QList<MoreGroup> {{K::organization, {I::spaces, I::trash}}, {K::campaigns, {I::campaigns}},
                                       {K::personal, {I::favorites, I::inbox}}}));
}

TEST(MoreCatalog, AppEntriesMapTheirModules)
{
    OrgNavigation navigation;
    // Given as reports, projects but expected the other way round: the organization group has its
    // own order.
    navigation.modules = {QStringLiteral("reports"), QStringLiteral("projects")};
    // In crm, posts becomes the campaigns item and nonsense is dropped. BrandAssets fails on its
    // capital letter, so brandAssets appears once. The ads entry stays hidden as long as the flag
    // is false.
    navigation.apps = {
        {QStringLiteral("crm"), {QStringLiteral("deals"), QStringLiteral("posts"), QStringLiteral("nonsense"), QStringLiteral("contacts")}},
        {QStringLiteral("finance"), {QStringLiteral("time")}},
        {QStringLiteral("finance"), {QStringLiteral("finances")}},
        {QStringLiteral("brand"), {QStringLiteral("BrandAssets"), QStringLiteral("brandAssets")}},
        {QStringLiteral("campaigns"), {QStringLiteral("ads")}},
    };
    const QList<MoreGroup> groups = MoreCatalog::groups(organization(navigation), false);
    EXPECT_EQ(groups, (QList<MoreGroup> {
                          {K::organization, {I::spaces, I::projects, I::reports, I::trash}},
                          {K::finance, {I::time}},
                          {K::crm, {I::deals, I::campaigns, I::contacts}},
                          {K::brand, {I::brandAssets}},
                          {K::personal, {I::favorites, I::inbox}},
                      }));
    // Absent leaves the listed campaigns; true keeps them.
    EXPECT_EQ(MoreCatalog::groups(organization(navigation), std::nullopt)[4], (MoreGroup {K::campaigns, {I::ads}}));
    // Campaigns sits at index 4, between brand and personal. As ads is listed, the campaigns item
    // from the empty navigation is not added.
    EXPECT_EQ(MoreCatalog::groups(organization(navigation), true)[4], (MoreGroup {K::campaigns, {I::ads}}));
}

TEST(MoreCatalog, ItemTextsAndPaths)
{
    EXPECT_EQ(moreItemPath(I::brandAssets), QStringLiteral("/brands/assets"));
    EXPECT_EQ(moreItemPath(I::trash), QStringLiteral("/trash"));
    EXPECT_EQ(EnumText::from<MoreItem>(u"brandAssets"), I::brandAssets);
    // Item texts are case-sensitive, and an unknown one gives nullopt.
    EXPECT_EQ(EnumText::from<MoreItem>(u"brandassets"), std::nullopt);
    // The full catalog takes no organization, so crm lists companies and automations here too.
    EXPECT_EQ(MoreCatalog::all().size(), 6);
    EXPECT_EQ(MoreCatalog::all()[2], (MoreGroup {K::crm, {I::deals, I::companies, I::contacts, I::automations}}));
}

} // namespace
