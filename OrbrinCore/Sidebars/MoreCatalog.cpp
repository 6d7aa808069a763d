/*
 * Works out which groups of extra areas an organisation gets and the web path of each item.
 * groups() builds the organisation and personal groups itself and takes the others from the
 * navigation's apps through appItems(). Empty groups drop out at the end, so emptying an item list
 * is how a group gets hidden. all() is the fixed full catalogue and does not depend on the
 * organisation.
 */
#include "OrbrinCore/Sidebars/MoreCatalog.h"

#include "OrbrinCore/Base/Hashing.h"
#include "OrbrinCore/Records/Organization.h"

QString moreItemPath(MoreItem item)
{
    // Its text is "brandAssets", which does not match its path; for the others the path is a slash
    // and the text, such as "/deals".
    if (item == MoreItem::brandAssets)
        return QStringLiteral("/brands/assets");
    return QLatin1Char('/') + EnumText::raw(item);
}

// Hashes the kind and then the items in order, so the same items in another order normally give
// another hash, in line with ==.
size_t qHash(const MoreGroup& group, size_t seed)
{
    seed = Hashing::values(seed, static_cast<int>(group.kind));
    for (MoreItem item : group.items)
        seed = Hashing::values(seed, EnumText::raw(item));
    return seed;
}

namespace MoreCatalog {

const QList<MoreGroup>& all()
{
    using K = MoreGroup::Kind;
    using I = MoreItem;
    static const QList<MoreGroup> groups {
        {K::organization, {I::spaces, I::projects, I::reports, I::trash}},
        {K::finance, {I::time, I::finances}},
        {K::crm, {I::deals, I::companies, I::contacts, I::automations}},
        {K::brand, {I::brands, I::brandAssets}},
        {K::campaigns, {I::campaigns, I::ads}},
        {K::personal, {I::favorites, I::inbox}},
    };
    return groups;
}

namespace {

QList<MoreItem> appItems(const OrgNavigation& navigation, MoreGroup::Kind kind)
{
    const QString key = EnumText::raw(kind);
    for (const OrgNavigation::App& app : navigation.apps) {
        // Apps are matched by the kind's text, and the first match decides: a later app with the
        // same key is not read.
        if (app.key != key)
            continue;
        QList<MoreItem> items;
        for (const QString& text : app.modules) {
            // The navigation's "posts" module stands for the campaigns item, whose own text is
            // "campaigns". Texts that match no item are skipped.
            if (text == QLatin1String("posts"))
                items.append(MoreItem::campaigns);
            else if (auto item = EnumText::from<MoreItem>(text))
                items.append(*item);
        }
        return items;
    }
    return {};
}

} // namespace

QList<MoreGroup> groups(const Organization& organization, std::optional<bool> campaigns)
{
    using K = MoreGroup::Kind;
    const OrgNavigation& navigation = organization.navigation;
    // Spaces and trash are there for every organisation, so this group is never empty; projects
    // and reports depend on the modules.
    QList<MoreItem> top {MoreItem::spaces};
    if (navigation.modules.contains(QLatin1String("projects")))
        top.append(MoreItem::projects);
    if (navigation.modules.contains(QLatin1String("reports")))
        top.append(MoreItem::reports);
    top.append(MoreItem::trash);

    QList<MoreItem> campaignItems = appItems(navigation, K::campaigns);
    // The flag overrides the navigation: false hides the group even if modules are listed, and
    // true shows at least the campaigns item. With true and a listed "ads" alone, the list stays
    // as it is.
    if (campaigns) {
        if (!*campaigns)
            campaignItems.clear();
        else if (campaignItems.isEmpty())
            campaignItems = {MoreItem::campaigns};
    }
    const QList<MoreGroup> candidates {
        {K::organization, top},
        {K::finance, appItems(navigation, K::finance)},
        {K::crm, appItems(navigation, K::crm)},
        {K::brand, appItems(navigation, K::brand)},
        {K::campaigns, campaignItems},
        {K::personal, {MoreItem::favorites, MoreItem::inbox}},
    };
    QList<MoreGroup> out;
    for (const MoreGroup& group : candidates)
        if (!group.items.isEmpty())
            out.append(group);
    return out;
}

} // namespace MoreCatalog
