/*
 * Converts destinations inside the application to and from JSON, and derives their keys, hashes
 * and web places. A destination is a kind plus a payload: nothing, an id, a task reference or a
 * route. Writing goes through toJSON and the encodeRoute overloads, reading through fromJSON and
 * the matching decode functions, which share one Decoder whose key path locates errors. Several
 * tables pair names or web places with enum values by position, so they must change together with
 * the enums. The web mapping is coarser than the JSON one, and several destinations share a web
 * place.
 */
#include "OrbrinCore/Navigation/Destination.h"

#include "OrbrinCore/Base/Hashing.h"
#include "OrbrinCore/JSON/JSONCodec.h"
#include "OrbrinCore/Records/Account.h"

#include <QJsonDocument>

using JSONCodec::Decoder;
using JSONCodec::DecodingError;

namespace {

// Reading helpers over the decoder's key path.

QJsonObject requireObject(const QJsonValue& value, const Decoder& d)
{
    // The code after this check counts on typeMismatch not returning, as do the other readers with
    // typeMismatch and fail.
    if (!value.isObject())
        d.typeMismatch("object", value);
    return value.toObject();
}

QJsonValue member(const QJsonObject& object, const QString& key, Decoder& d)
{
    // The key is not yet on the path here, so a missing or null member is reported at the
    // enclosing object. Callers push the key afterwards for their own type errors.
    const auto found = object.find(key);
    if (found == object.end()) {
        d.fail(DecodingError::Kind::keyNotFound,
               QStringLiteral("No value associated with key \"%1\".").arg(key));
    }
    if (found->isNull())
        d.fail(DecodingError::Kind::valueNotFound, QStringLiteral("Expected a value but found null instead."));
    return *found;
}

QString readString(const QJsonObject& object, const QString& key, Decoder& d)
{
    const QJsonValue value = member(object, key, d);
    // Popped again on success; on a type error the key stays, so that the reported path ends at
    // the faulty member.
    d.pushKey(key);
    if (!value.isString())
        d.typeMismatch("string", value);
    d.pop();
    return value.toString();
}

std::optional<QString> readOptionalString(const QJsonObject& object, const QString& key, Decoder& d)
{
    // A missing member and a null one both mean none, but a present value of another type still
    // fails in readString.
    if (!object.contains(key) || object.value(key).isNull())
        return std::nullopt;
    return readString(object, key, d);
}

template <class E>
E readRaw(const QJsonObject& object, const QString& key, Decoder& d)
{
    const QString text = readString(object, key, d);
    if (auto value = EnumText::from<E>(text))
        return *value;
    // readString has already popped the key, so it is pushed again for this error. No pop follows,
    // because fail does not return.
    d.pushKey(key);
    d.fail(DecodingError::Kind::dataCorrupted, QStringLiteral("Cannot initialize from invalid value %1").arg(text));
}

qint64 readInteger(const QJsonObject& object, const QString& key, Decoder& d)
{
    const QJsonValue value = member(object, key, d);
    d.pushKey(key);
    const double number = value.toDouble();
    if (!value.isDouble() || number != static_cast<double>(static_cast<qint64>(number)))
        d.typeMismatch("integer", value);
    d.pop();
    return static_cast<qint64>(number);
}

bool readBool(const QJsonObject& object, const QString& key, Decoder& d)
{
    const QJsonValue value = member(object, key, d);
    // The key is pushed just for the failure, so the successful way needs no pop.
    if (!value.isBool()) {
        d.pushKey(key);
        d.typeMismatch("bool", value);
    }
    return value.toBool();
}

// A route value: an object with exactly one member named after a case.
// Returns the case's position and its payload object.
template <std::size_t N>
std::pair<std::size_t, QJsonObject> readRouteCase(const QJsonValue& value, const std::array<const char*, N>& cases,
                                                  Decoder& d)
{
    const QJsonObject object = requireObject(value, d);
    // With the CRM names, {"deal": {"_0": "7"}} gives position 0 and the payload {"_0": "7"}.
    // Members with unknown names are not counted, while an object with no known name or with two
    // of them fails.
    std::optional<std::size_t> found;
    int count = 0;
    for (std::size_t i = 0; i < N; ++i)
        if (object.contains(QLatin1String(cases[i]))) {
            found = i;
            ++count;
        }
    if (count != 1)
        d.fail(DecodingError::Kind::typeMismatch, QStringLiteral("Invalid number of keys found, expected one."));
    const QString name = QLatin1String(cases[*found]);
    // Left on the path when this returns, so that payload errors are placed under the case name.
    // The caller has to pop it after reading the payload.
    d.pushKey(name);
    // A case without values still needs an object, as in {"sharedWithMe": {}}.
    const QJsonObject payload = requireObject(object.value(name), d);
    return {*found, payload};
}

QJsonObject routeObject(const char* name, QJsonObject payload = {})
{
    // An empty payload is written as {}, which is the form readRouteCase requires.
    return QJsonObject {{QLatin1String(name), payload}};
}

// In these five tables the position of a name is the numeric value of its enum case. The encoders
// index them by kind and the decoders cast the position back, so inserting or reordering a case
// must happen in both places. The names are also the JSON format: after a rename, text written
// earlier no longer reads.
constexpr std::array<const char*, 4> spacesCases {"shelf", "section", "event", "sharedWithMe"};
constexpr std::array<const char*, 6> crmCases {"deal", "company", "person", "proposal", "forecast", "retainers"};
constexpr std::array<const char*, 11> workCases {"timeMonth", "timeEntries", "timeTeam", "timeRates",
    "financeProject", "reportsOverview", "reportsSales", "reportsProfit", "reportsCustom", "reportsSaved",
    "reportsClient"};
constexpr std::array<const char*, 3> marketingCases {"automation", "newAutomation", "adAccounts"};
constexpr std::array<const char*, 2> brandCases {"brand", "checks"};

// Payload keys for values that are told apart by position instead of by name.
const QString k0 = QStringLiteral("_0");
const QString k1 = QStringLiteral("_1");
const QString k2 = QStringLiteral("_2");

QJsonValue encodeRoute(const SpacesRoute& r)
{
    const char* name = spacesCases[static_cast<std::size_t>(r.kind)];
    switch (r.kind) {
    case SpacesRoute::Kind::shelf: return routeObject(name, {{k0, EnumText::raw(r.shelfValue)}});
    case SpacesRoute::Kind::section: return routeObject(name, {{k0, r.spaceId}, {k1, EnumText::raw(r.sectionValue)}});
    case SpacesRoute::Kind::event: return routeObject(name, {{k0, r.spaceId}, {k1, r.eventId}});
    // Carries no values, so it leaves the switch and gets the empty payload below.
    case SpacesRoute::Kind::sharedWithMe: break;
    }
    return routeObject(name);
}

SpacesRoute decodeSpacesRoute(const QJsonValue& value, Decoder& d)
{
    const auto [index, p] = readRouteCase(value, spacesCases, d);
    SpacesRoute route;
    switch (static_cast<SpacesRoute::Kind>(index)) {
    case SpacesRoute::Kind::shelf: route = SpacesRoute::shelf(readRaw<SpacesShelf>(p, k0, d)); break;
    case SpacesRoute::Kind::section: {
        // Read into a local first, because C++ does not fix the order in which arguments are
        // evaluated. This way "_0" is checked before "_1", and input with both wrong reports the
        // same error each time.
        QString space = readString(p, k0, d);
        route = SpacesRoute::section(std::move(space), readRaw<SpaceSection>(p, k1, d));
        break;
    }
    case SpacesRoute::Kind::event: {
        QString space = readString(p, k0, d);
        route = SpacesRoute::event(std::move(space), readString(p, k1, d));
        break;
    }
    case SpacesRoute::Kind::sharedWithMe: route = SpacesRoute::sharedWithMe(); break;
    }
    // Removes the case name that readRouteCase left on the path.
    d.pop();
    return route;
}

QJsonValue encodeRoute(const CRMRoute& r)
{
    const char* name = crmCases[static_cast<std::size_t>(r.kind)];
    // These two kinds have no id. decodeCRMRoute makes the same exception, and the two tests must
    // stay in step.
    if (r.kind == CRMRoute::Kind::forecast || r.kind == CRMRoute::Kind::retainers)
        return routeObject(name);
    return routeObject(name, {{k0, r.id}});
}

CRMRoute decodeCRMRoute(const QJsonValue& value, Decoder& d)
{
    const auto [index, p] = readRouteCase(value, crmCases, d);
    CRMRoute route {static_cast<CRMRoute::Kind>(index), {}};
    // For forecast and retainers the id stays empty, and whatever the payload holds is ignored.
    if (route.kind != CRMRoute::Kind::forecast && route.kind != CRMRoute::Kind::retainers)
        route.id = readString(p, k0, d);
    d.pop();
    return route;
}

QJsonValue encodeRoute(const WorkRoute& r)
{
    const char* name = workCases[static_cast<std::size_t>(r.kind)];
    // The work payloads use named keys instead of "_0" and "_1"; decodeWorkRoute reads the same
    // names.
    if (r.kind == WorkRoute::Kind::financeProject)
        return routeObject(name, {{QStringLiteral("id"), r.id}, {QStringLiteral("name"), r.name}});
    if (r.kind == WorkRoute::Kind::reportsCustom)
        return routeObject(name, {{QStringLiteral("query"), r.query}});
    return routeObject(name);
}

WorkRoute decodeWorkRoute(const QJsonValue& value, Decoder& d)
{
    const auto [index, p] = readRouteCase(value, workCases, d);
    // Starts with the kind alone; the two kinds that carry values are filled in below, and the
    // others ignore their payload.
    WorkRoute route = WorkRoute::plain(static_cast<WorkRoute::Kind>(index));
    if (route.kind == WorkRoute::Kind::financeProject) {
        route.id = readString(p, QStringLiteral("id"), d);
        route.name = readString(p, QStringLiteral("name"), d);
    } else if (route.kind == WorkRoute::Kind::reportsCustom) {
        route.query = readString(p, QStringLiteral("query"), d);
    }
    d.pop();
    return route;
}

QJsonValue encodeRoute(const MarketingRoute& r)
{
    const char* name = marketingCases[static_cast<std::size_t>(r.kind)];
    switch (r.kind) {
    case MarketingRoute::Kind::automation:
        return routeObject(name, {{k0, r.id}, {QStringLiteral("runs"), r.runs}});
    case MarketingRoute::Kind::newAutomation:
        // Without a recipe the member is left out, giving {"newAutomation": {}}, which decodes
        // back to none.
        if (r.recipe)
            return routeObject(name, {{QStringLiteral("recipe"), *r.recipe}});
        break;
    case MarketingRoute::Kind::adAccounts: break;
    }
    return routeObject(name);
}

MarketingRoute decodeMarketingRoute(const QJsonValue& value, Decoder& d)
{
    const auto [index, p] = readRouteCase(value, marketingCases, d);
    MarketingRoute route;
    switch (static_cast<MarketingRoute::Kind>(index)) {
    case MarketingRoute::Kind::automation: {
        // A local for the same reason as in decodeSpacesRoute: the id is read before "runs".
        QString id = readString(p, k0, d);
        route = MarketingRoute::automation(std::move(id), readBool(p, QStringLiteral("runs"), d));
        break;
    }
    case MarketingRoute::Kind::newAutomation:
        route = MarketingRoute::newAutomation(readOptionalString(p, QStringLiteral("recipe"), d));
        break;
    case MarketingRoute::Kind::adAccounts: route = MarketingRoute::adAccounts(); break;
    }
    d.pop();
    return route;
}

QJsonValue encodeRoute(const BrandRoute& r)
{
    if (r.kind == BrandRoute::Kind::checks)
        return routeObject("checks");
    QJsonObject payload {{k0, r.id}, {k1, EnumText::raw(r.section)}};
    // The third value is written just when there is one; readOptionalString turns its absence back
    // into none.
    if (r.detail)
        payload.insert(k2, *r.detail);
    return routeObject("brand", payload);
}

BrandRoute decodeBrandRoute(const QJsonValue& value, Decoder& d)
{
    const auto [index, p] = readRouteCase(value, brandCases, d);
    BrandRoute route;
    // Position 0 is "brand". For "checks" the default-constructed route is returned, so this
    // relies on the default of BrandRoute standing for that case.
    if (index == 0) {
        QString id = readString(p, k0, d);
        const BrandSection section = readRaw<BrandSection>(p, k1, d);
        route = BrandRoute::brand(std::move(id), section, readOptionalString(p, k2, d));
    }
    d.pop();
    return route;
}

const char* kindName(Destination::Kind kind)
{
    // Names the kinds that carry a payload; they have to match the strings fromJSON compares with.
    // The remaining kinds are looked up in plainKinds, and a kind found in neither is named
    // "home".
    switch (kind) {
    case Destination::Kind::space: return "space";
    case Destination::Kind::project: return "project";
    case Destination::Kind::item: return "item";
    case Destination::Kind::task: return "task";
    case Destination::Kind::spacesMore: return "spacesMore";
    case Destination::Kind::crmMore: return "crmMore";
    case Destination::Kind::work: return "work";
    case Destination::Kind::marketing: return "marketing";
    case Destination::Kind::brand: return "brand";
    case Destination::Kind::personal: return "personal";
    default: break;
    }
    for (const auto& [name, k] : Destination::plainKinds())
        if (k == kind)
            return name;
    return "home";
}

// The plain destination of each plain web place, in the web place's order.
using DK = Destination::Kind;
// The position here is the numeric value of the web place's kind, so tasks at index 2 belongs to
// web kind 2. The table has one entry fewer than plainKinds because agent has no web place.
constexpr std::array<DK, 21> webPlainKinds {DK::home, DK::inbox, DK::tasks, DK::calendar, DK::chat, DK::spaces,
    DK::favorites, DK::reports, DK::trash, DK::time, DK::deals, DK::companies, DK::contacts, DK::campaigns,
    DK::projects, DK::finances, DK::automations, DK::ads, DK::brands, DK::brandAssets, DK::gettingStarted};

std::optional<QString> spaceSlug(const Account& account, const QString& spaceId)
{
    // None when the account does not hold the space, in which case webPlace has no address to
    // offer.
    if (auto space = account.space(spaceId))
        return space->slug;
    return std::nullopt;
}

} // namespace

QJsonObject TaskRef::toJSON() const
{
    // The number is written as a double, which is exact for whole numbers up to 2^53, and
    // readInteger reads it back from that form.
    return {{QStringLiteral("spaceId"), spaceId}, {QStringLiteral("seq"), static_cast<double>(seq)}};
}

TaskRef TaskRef::fromJSON(const QJsonValue& value)
{
    // A fresh decoder, so error paths start at the reference itself.
    Decoder d;
    const QJsonObject object = requireObject(value, d);
    TaskRef ref;
    ref.spaceId = readString(object, QStringLiteral("spaceId"), d);
    ref.seq = readInteger(object, QStringLiteral("seq"), d);
    return ref;
}

size_t qHash(const TaskRef& ref, size_t seed)
{
    return Hashing::values(seed, ref.spaceId, ref.seq);
}

size_t qHash(const SpacesRoute& r, size_t seed)
{
    // The fields go in whatever the kind is, so a value left in a field the kind does not use
    // still changes the hash.
    return Hashing::values(seed, static_cast<int>(r.kind), r.shelfValue, r.spaceId, r.sectionValue, r.eventId);
}

size_t qHash(const CRMRoute& r, size_t seed)
{
    return Hashing::values(seed, static_cast<int>(r.kind), r.id);
}

size_t qHash(const WorkRoute& r, size_t seed)
{
    return Hashing::values(seed, static_cast<int>(r.kind), r.id, r.name, r.query);
}

size_t qHash(const MarketingRoute& r, size_t seed)
{
    return Hashing::values(seed, static_cast<int>(r.kind), r.id, r.runs, r.recipe);
}

size_t qHash(const BrandRoute& r, size_t seed)
{
    return Hashing::values(seed, static_cast<int>(r.kind), r.id, r.section, r.detail);
}

size_t qHash(const Destination& d, size_t seed)
{
    // The kind is mixed in first and the result seeds the payload's hash, so a space and a project
    // with the same id start from different seeds. For a destination without payload this seed is
    // already the result.
    seed = Hashing::values(seed, static_cast<int>(d.kind));
    return std::visit(
        [seed](const auto& v) -> size_t {
            using T = std::decay_t<decltype(v)>;
            // QString and PersonalRoute are hashed directly as values; the task reference and the
            // route types go to their own qHash overloads above.
            if constexpr (std::is_same_v<T, std::monostate>)
                return seed;
            else if constexpr (std::is_same_v<T, QString> || std::is_same_v<T, PersonalRoute>)
                return Hashing::values(seed, v);
            else
                return qHash(v, seed);
        },
        d.payload);
}

const std::array<std::pair<const char*, Destination::Kind>, 22>& Destination::plainKinds()
{
    using K = Kind;
    // Serves both directions: kindName searches it by kind, fromJSON by name. The strings are what
    // gets stored as "kind", so changing one makes older text unreadable.
    static constexpr std::array<std::pair<const char*, Kind>, 22> table {{
        {"home", K::home}, {"inbox", K::inbox}, {"tasks", K::tasks}, {"calendar", K::calendar}, {"chat", K::chat},
        {"agent", K::agent}, {"spaces", K::spaces}, {"favorites", K::favorites}, {"reports", K::reports},
        {"trash", K::trash}, {"time", K::time}, {"deals", K::deals}, {"companies", K::companies},
        {"contacts", K::contacts}, {"campaigns", K::campaigns}, {"projects", K::projects},
        {"finances", K::finances}, {"automations", K::automations}, {"ads", K::ads}, {"brands", K::brands},
        {"brandAssets", K::brandAssets}, {"gettingStarted", K::gettingStarted},
    }};
    return table;
}

QString Destination::id() const
{
    // Just the payloads that are a bare string count as an id; a task or a route gives an empty
    // string here.
    if (const auto* text = std::get_if<QString>(&payload))
        return *text;
    return {};
}

QString Destination::key() const
{
    const QString name = QLatin1String(kindName(kind));
    switch (kind) {
    // These give keys such as "space.s1".
    case Kind::space:
    case Kind::project:
    case Kind::item: return name + QLatin1Char('.') + id();
    default: break;
    }
    if (isPlain())
        return name;
    // The rest of the key is the route as JSON. A deal with id 7 gives
    // crmMore.{"deal":{"_0":"7"}}. QJsonObject keeps its members sorted by key, so equal routes
    // give the same text.
    const QJsonValue route = toJSON().value(QStringLiteral("route"));
    // A personal route is a plain string in JSON, not an object, and is appended without quotes.
    const QByteArray text = route.isObject() ? QJsonDocument(route.toObject()).toJson(QJsonDocument::Compact)
                                             : route.toString().toUtf8();
    return name + QLatin1Char('.') + QString::fromUtf8(text);
}

QJsonObject Destination::toJSON() const
{
    QJsonObject object {{QStringLiteral("kind"), QLatin1String(kindName(kind))}};
    const QString route = QStringLiteral("route");
    // The payload type decides the member: a string goes under "id", a reference or route under
    // "route", and an empty payload adds nothing, leaving {"kind": "home"} for home.
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, QString>)
                object.insert(QStringLiteral("id"), v);
            else if constexpr (std::is_same_v<T, TaskRef>)
                object.insert(route, v.toJSON());
            else if constexpr (std::is_same_v<T, PersonalRoute>)
                object.insert(route, EnumText::raw(v));
            else if constexpr (!std::is_same_v<T, std::monostate>)
                object.insert(route, encodeRoute(v));
        },
        payload);
    return object;
}

Destination Destination::fromJSON(const QJsonValue& value)
{
    Decoder d;
    const QJsonObject object = requireObject(value, d);
    const QString kind = readString(object, QStringLiteral("kind"), d);
    const QString id = QStringLiteral("id");
    const QString routeKey = QStringLiteral("route");
    // Fetches the route and leaves its key on the path, so errors in the payload are placed under
    // "route". There is no pop, since each branch that calls this returns right after decoding.
    auto route = [&]() {
        QJsonValue v = member(object, routeKey, d);
        d.pushKey(routeKey);
        return v;
    };
    if (kind == QLatin1String("space"))
        return space(readString(object, id, d));
    if (kind == QLatin1String("project"))
        return project(readString(object, id, d));
    if (kind == QLatin1String("item"))
        return item(readString(object, id, d));
    if (kind == QLatin1String("task")) {
        const QJsonValue v = route();
        const QJsonObject ref = requireObject(v, d);
        // Read with the decoder at hand instead of TaskRef::fromJSON, whose own decoder would lose
        // the "route" part of the error path.
        TaskRef taskRef;
        taskRef.spaceId = readString(ref, QStringLiteral("spaceId"), d);
        taskRef.seq = readInteger(ref, QStringLiteral("seq"), d);
        return task(std::move(taskRef));
    }
    if (kind == QLatin1String("spacesMore")) {
        // Calls route() in a statement of its own, so the key is on the path before decoding
        // begins; the branches below do the same.
        const QJsonValue v = route();
        return spacesMore(decodeSpacesRoute(v, d));
    }
    if (kind == QLatin1String("crmMore")) {
        const QJsonValue v = route();
        return crmMore(decodeCRMRoute(v, d));
    }
    if (kind == QLatin1String("work")) {
        const QJsonValue v = route();
        return work(decodeWorkRoute(v, d));
    }
    if (kind == QLatin1String("marketing")) {
        const QJsonValue v = route();
        return marketing(decodeMarketingRoute(v, d));
    }
    if (kind == QLatin1String("brand")) {
        const QJsonValue v = route();
        return brand(decodeBrandRoute(v, d));
    }
    if (kind == QLatin1String("personal")) {
        // readRaw fetches the member and handles the key itself, so going through route() would
        // put "route" on the path twice.
        return personal(readRaw<PersonalRoute>(object, routeKey, d));
    }
    // Reached after the kinds with a payload have been ruled out, so the name alone is enough to
    // build the destination.
    for (const auto& [name, k] : plainKinds())
        if (kind == QLatin1String(name))
            return Destination(k);
    // readString popped this key after reading it; it is pushed again so that the error points at
    // "kind".
    d.pushKey(QStringLiteral("kind"));
    d.fail(DecodingError::Kind::dataCorrupted, QStringLiteral("Unknown place ") + kind);
}

std::optional<PlatformWebPlace> Destination::webPlace(const Account& account) const
{
    using W = PlatformWebPlace::Kind;
    switch (kind) {
    // Neither of these can be turned into a web place. For items the way is one-sided, as
    // fromWebPlace does accept them.
    case Kind::agent:
    case Kind::item: return std::nullopt;
    case Kind::space:
        // Web places name a space by its slug, while destinations keep its id, so the account is
        // needed to translate.
        if (auto slug = spaceSlug(account, id()))
            return PlatformWebPlace::space(*slug);
        return std::nullopt;
    case Kind::task:
        // A task leads to the space it belongs to; its number is not carried over.
        if (auto slug = spaceSlug(account, taskRef()->spaceId))
            return PlatformWebPlace::space(*slug);
        return std::nullopt;
    case Kind::project: return PlatformWebPlace::project(id());
    // The route is dropped here and the general spaces place is used. Work, marketing, brand and
    // personal below are reduced in the same way, so converting back does not restore them.
    case Kind::spacesMore: return PlatformWebPlace::plain(W::spaces);
    case Kind::crmMore: {
        // Dereferenced without a test, so a crmMore destination must hold a CRMRoute as its
        // payload.
        const CRMRoute& r = *route<CRMRoute>();
        switch (r.kind) {
        case CRMRoute::Kind::deal: return PlatformWebPlace::record(W::deal, r.id);
        case CRMRoute::Kind::company: return PlatformWebPlace::record(W::company, r.id);
        case CRMRoute::Kind::person: return PlatformWebPlace::record(W::person, r.id);
        case CRMRoute::Kind::proposal: return PlatformWebPlace::record(W::proposal, r.id);
        // These have no record of their own to open and fall back to the deals list.
        case CRMRoute::Kind::forecast:
        case CRMRoute::Kind::retainers: return PlatformWebPlace::plain(W::deals);
        }
        return std::nullopt;
    }
    case Kind::work: return PlatformWebPlace::plain(W::time);
    case Kind::marketing: return PlatformWebPlace::plain(W::campaigns);
    case Kind::brand: return PlatformWebPlace::plain(W::brands);
    case Kind::personal: return PlatformWebPlace::plain(W::home);
    default: break;
    }
    // A plain place: the web place of the same name.
    for (std::size_t i = 0; i < webPlainKinds.size(); ++i)
        if (webPlainKinds[i] == kind)
            return PlatformWebPlace::plain(static_cast<W>(i));
    return std::nullopt;
}

std::optional<Destination> Destination::fromWebPlace(const PlatformWebPlace& place, const Organization& organization,
                                                     const Account& account)
{
    using W = PlatformWebPlace::Kind;
    switch (place.kind) {
    case W::space: {
        // The spaces of the given organisation's family are searched first, so if a slug also
        // exists elsewhere in the account, the one from this family wins. The search over the
        // account's other spaces follows when the family has no match.
        for (const Space& s : account.familySpaces(organization.id))
            if (s.slug == place.id)
                return space(s.id);
        for (const Space& s : account.spaces)
            if (s.slug == place.id)
                return space(s.id);
        return std::nullopt;
    }
    case W::project: return project(place.id);
    case W::item: return item(place.id);
    // The four record kinds keep their id and survive the way to the web place and back.
    case W::deal: return crmMore({CRMRoute::Kind::deal, place.id});
    case W::company: return crmMore({CRMRoute::Kind::company, place.id});
    case W::person: return crmMore({CRMRoute::Kind::person, place.id});
    case W::proposal: return crmMore({CRMRoute::Kind::proposal, place.id});
    default: break;
    }
    // The kind is used as an index without a range check, so a web place that carries an id or
    // slug must be handled in the switch above, and a new plain one needs an entry in
    // webPlainKinds.
    return Destination(webPlainKinds[static_cast<std::size_t>(place.kind)]);
}

QJsonObject KeptDestination::toJSON() const
{
    // An empty value is written as the default destination, so reading it back gives a destination
    // and no longer an empty value.
    return value.value_or(Destination()).toJSON();
}

KeptDestination KeptDestination::fromJSON(const QJsonValue& json)
{
    // A stored place that can no longer be decoded, for example because its kind is unknown,
    // becomes an empty value instead of an error for the caller. Exceptions of other types still
    // pass through.
    try {
        return {Destination::fromJSON(json)};
    } catch (const OrbrinException&) {
        return {};
    }
}
