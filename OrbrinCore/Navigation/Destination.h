/*
 * Describes places in the app as values that can be compared, hashed and turned into JSON. A
 * Destination pairs a kind with a variant payload: nothing for a plain place, an id, a task
 * reference, or a route struct whose own kind selects the deeper page. The static factories set
 * kind and payload together, and readers first look at the kind, then fetch the matching payload
 * with route or taskRef. The enumTexts overloads tie enumerators to fixed texts. The two web
 * functions link a place to PlatformWebPlace, and KeptDestination wraps a place that may be
 * absent.
 */
#pragma once

#include "OrbrinCore/JSON/EnumText.h"
#include "OrbrinCore/Navigation/PlatformWebPlace.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <array>
#include <optional>
#include <variant>

// Only references to these two appear below, so the declarations suffice and users of this header
// need not include the full types.
struct Account;
struct Organization;

// One task: the space that holds it and its number within the space.
struct TaskRef {
    QString spaceId;
    qint64 seq = 0;

    // Both members count: number 7 in one space and number 7 in another are different tasks.
    bool operator==(const TaskRef&) const = default;

    QJsonObject toJSON() const;
    // Throws JSONCodec::DecodingError.
    static TaskRef fromJSON(const QJsonValue& value);
};

// Must stay in step with operator==, because hashed containers need equal references to give equal
// hashes for the same seed.
size_t qHash(const TaskRef& ref, size_t seed = 0);

// The order matters as well as the names: DestinationTitles uses the numeric value as a table
// index, so archived, value 5, reads the sixth row. A new enumerator needs a row at the same
// position there and an entry in enumTexts.
enum class SpacesShelf { all, recent, favorites, shared, templates, archived };
enum class SpaceSection { overview, tasks, calendar, chat, files, content, people, settings, trash };
enum class BrandSection {
    overview, strategy, audience, voice, logo, colors, typography, photography, graphics, layout, motion,
    generator, templates, documents, creatives, assets, context, skills, compliance, exportSection, sharing,
    versions,
};
enum class PersonalRoute { review, organizations };

// The argument is unnamed because only its type matters: it picks the overload for the enum. The
// text is written out beside each enumerator, so renaming an enumerator leaves its text unchanged.
constexpr auto enumTexts(SpacesShelf)
{
    using E = SpacesShelf;
    return std::to_array<EnumEntry<E>>({{E::all, "all"}, {E::recent, "recent"}, {E::favorites, "favorites"},
        {E::shared, "shared"}, {E::templates, "templates"}, {E::archived, "archived"}});
}

constexpr auto enumTexts(SpaceSection)
{
    using E = SpaceSection;
    return std::to_array<EnumEntry<E>>({{E::overview, "overview"}, {E::tasks, "tasks"}, {E::calendar, "calendar"},
        {E::chat, "chat"}, {E::files, "files"}, {E::content, "content"}, {E::people, "people"},
        {E::settings, "settings"}, {E::trash, "trash"}});
}

constexpr auto enumTexts(BrandSection)
{
    using E = BrandSection;
    // exportSection is the one enumerator here whose text differs from its name: "export" is a C++
    // keyword and can't name an enumerator.
    return std::to_array<EnumEntry<E>>({{E::overview, "overview"}, {E::strategy, "strategy"},
        {E::audience, "audience"}, {E::voice, "voice"}, {E::logo, "logo"}, {E::colors, "colors"},
        {E::typography, "typography"}, {E::photography, "photography"}, {E::graphics, "graphics"},
        {E::layout, "layout"}, {E::motion, "motion"}, {E::generator, "generator"}, {E::templates, "templates"},
        {E::documents, "documents"}, {E::creatives, "creatives"}, {E::assets, "assets"}, {E::context, "context"},
        {E::skills, "skills"}, {E::compliance, "compliance"}, {E::exportSection, "export"},
        {E::sharing, "sharing"}, {E::versions, "versions"}});
}

constexpr auto enumTexts(PersonalRoute)
{
    using E = PersonalRoute;
    return std::to_array<EnumEntry<E>>({{E::review, "review"}, {E::organizations, "organizations"}});
}

// Deeper pages of the spaces area.
struct SpacesRoute {
    enum class Kind { shelf, section, event, sharedWithMe };
    // The defaults already describe the sharedWithMe page, which is why that factory returns an
    // empty initialiser. Changing this default would change what the factory yields.
    Kind kind = Kind::sharedWithMe;
    SpacesShelf shelfValue = SpacesShelf::all;
    QString spaceId;
    SpaceSection sectionValue = SpaceSection::overview;
    QString eventId;

    // The factories leave the fields their kind doesn't use at the defaults. The defaulted
    // comparison looks at every field, so a stray value in an unused one would make two routes to
    // the same page unequal.
    static SpacesRoute shelf(SpacesShelf s) { return {Kind::shelf, s, {}, SpaceSection::overview, {}}; }
    static SpacesRoute section(QString space, SpaceSection s) { return {Kind::section, SpacesShelf::all, std::move(space), s, {}}; }
    static SpacesRoute event(QString space, QString event) { return {Kind::event, SpacesShelf::all, std::move(space), SpaceSection::overview, std::move(event)}; }
    static SpacesRoute sharedWithMe() { return {}; }

    bool operator==(const SpacesRoute&) const = default;
};

// CRM record pages and revenue pages.
struct CRMRoute {
    enum class Kind { deal, company, person, proposal, forecast, retainers };
    Kind kind = Kind::forecast;
    QString id;

    bool operator==(const CRMRoute&) const = default;
};

// Time, finance-project and reports pages.
struct WorkRoute {
    // The numeric values index a title table in DestinationTitles, so keep this order and that
    // table together. For example, financeProject is 4 and reads the fifth row.
    enum class Kind {
        timeMonth, timeEntries, timeTeam, timeRates, financeProject, reportsOverview, reportsSales, reportsProfit,
        reportsCustom, reportsSaved, reportsClient,
    };
    Kind kind = Kind::timeMonth;
    // These three strings sit side by side and the factories fill them by position, so swapping
    // them would still compile. financeProject sets id and name, reportsCustom sets only query.
    QString id;
    QString name;
    QString query;

    static WorkRoute plain(Kind k) { return {k, {}, {}, {}}; }
    static WorkRoute financeProject(QString id, QString name) { return {Kind::financeProject, std::move(id), std::move(name), {}}; }
    static WorkRoute reportsCustom(QString query) { return {Kind::reportsCustom, {}, {}, std::move(query)}; }

    bool operator==(const WorkRoute&) const = default;
};

// Automation pages and the ad accounts.
struct MarketingRoute {
    enum class Kind { automation, newAutomation, adAccounts };
    Kind kind = Kind::adAccounts;
    QString id;
    bool runs = false;
    // No recipe and an empty recipe are different values: an empty optional never equals one that
    // holds an empty string.
    std::optional<QString> recipe;

    static MarketingRoute automation(QString id, bool runs) { return {Kind::automation, std::move(id), runs, {}}; }
    static MarketingRoute newAutomation(std::optional<QString> recipe) { return {Kind::newAutomation, {}, false, std::move(recipe)}; }
    static MarketingRoute adAccounts() { return {}; }

    bool operator==(const MarketingRoute&) const = default;
};

// One brand's page, or the brand checks.
struct BrandRoute {
    enum class Kind { brand, checks };
    Kind kind = Kind::checks;
    QString id;
    // Both brand-only fields keep their defaults for checks, so any two results of checks()
    // compare equal.
    BrandSection section = BrandSection::overview;
    std::optional<QString> detail;

    static BrandRoute brand(QString id, BrandSection section, std::optional<QString> detail = std::nullopt)
    {
        return {Kind::brand, std::move(id), section, std::move(detail)};
    }
    static BrandRoute checks() { return {}; }

    bool operator==(const BrandRoute&) const = default;
};

// One place of the main window.
struct Destination {
    enum class Kind {
        home, inbox, tasks, calendar, chat, spaces, agent, space, favorites, reports, trash, time, deals,
        companies, contacts, campaigns, projects, finances, automations, ads, brands, brandAssets, project, item,
        gettingStarted, task, spacesMore, crmMore, work, marketing, brand, personal,
    };
    using Payload = std::variant<std::monostate, QString, TaskRef, SpacesRoute, CRMRoute, WorkRoute,
        MarketingRoute, BrandRoute, PersonalRoute>;

    // Part of the identity, not just a label: a space and a project with id "p1" hold the same
    // string payload and differ only here.
    Kind kind = Kind::home;
    // Starts as std::monostate, the variant's first alternative, so a place built from a kind
    // alone has no payload. Another type in first position would make such places stop being
    // plain.
    Payload payload;

    Destination() = default;
    // A place without payload.
    Destination(Kind k) : kind(k) { } // NOLINT: plain places convert implicitly

    // For kinds with a payload, use these factories. The implicit constructor above would accept
    // Kind::space too, but leave it without an id.
    static Destination space(QString id) { return {Kind::space, std::move(id)}; }
    static Destination project(QString id) { return {Kind::project, std::move(id)}; }
    static Destination item(QString id) { return {Kind::item, std::move(id)}; }
    static Destination task(TaskRef ref) { return {Kind::task, std::move(ref)}; }
    static Destination spacesMore(SpacesRoute r) { return {Kind::spacesMore, std::move(r)}; }
    static Destination crmMore(CRMRoute r) { return {Kind::crmMore, std::move(r)}; }
    static Destination work(WorkRoute r) { return {Kind::work, std::move(r)}; }
    static Destination marketing(MarketingRoute r) { return {Kind::marketing, std::move(r)}; }
    static Destination brand(BrandRoute r) { return {Kind::brand, std::move(r)}; }
    static Destination personal(PersonalRoute r) { return {Kind::personal, r}; }

    bool operator==(const Destination&) const = default;

    // Tests the payload and not the kind, so the answer depends on how the place was built.
    bool isPlain() const { return std::holds_alternative<std::monostate>(payload); }
    // The id of `space`, `project` and `item`; empty otherwise.
    QString id() const;
    // Null when the payload holds another type. Callers either test the pointer or rely on the
    // kind having been set by the matching factory.
    const TaskRef* taskRef() const { return std::get_if<TaskRef>(&payload); }
    template <class R>
    const R* route() const { return std::get_if<R>(&payload); }

    // A text key of the place ("calendar", "project.p1", ...).
    QString key() const;

    // The stored form: an object with "kind" and, by case, "id" or "route".
    QJsonObject toJSON() const;
    // Throws JSONCodec::DecodingError naming the member at fault.
    static Destination fromJSON(const QJsonValue& value);

    // The stored name of each place without payload, in table order.
    static const std::array<std::pair<const char*, Kind>, 22>& plainKinds();

    // The web app's place of this page; only the account's spaces are read.
    std::optional<PlatformWebPlace> webPlace(const Account& account) const;
    // The place of a web address of the organisation.
    static std::optional<Destination> fromWebPlace(const PlatformWebPlace& place, const Organization& organization,
                                                   const Account& account);

private:
    // Private, so outside code can't construct a mismatched pair of kind and payload through it.
    Destination(Kind k, Payload p) : kind(k), payload(std::move(p)) { }
};

size_t qHash(const SpacesRoute& r, size_t seed = 0);
size_t qHash(const CRMRoute& r, size_t seed = 0);
size_t qHash(const WorkRoute& r, size_t seed = 0);
size_t qHash(const MarketingRoute& r, size_t seed = 0);
size_t qHash(const BrandRoute& r, size_t seed = 0);
// Equal places must hash alike, so this may not depend on anything that operator== ignores.
size_t qHash(const Destination& d, size_t seed = 0);

// A stored place that may be unreadable: reading never fails.
struct KeptDestination {
    // An empty value and a home place compare as different here, although both are written as
    // home.
    std::optional<Destination> value;

    bool operator==(const KeptDestination&) const = default;

    // An absent place is written as home.
    QJsonObject toJSON() const;
    static KeptDestination fromJSON(const QJsonValue& value);
};
