/*
 * Converts a person's stored notification preferences between one JSON document and typed values.
 * fromStored hands the same document to three independent readers, for the category matrix, the
 * quiet hours and the module levels, and each falls back to defaults for what it cannot use.
 * stored goes the other way and writes only deviations from the defaults, so a cell without an
 * override follows the defaults table. The digest e-mail flag travels outside the document: it
 * comes in as a separate bool and is never written by compact. Per-space settings are not held in
 * the typed values but copied over from the earlier document.
 */
#include "OrbrinCore/Notifications/NotificationSettings.h"

#include <QRegularExpression>

namespace {

using C = NotificationCategory;
using Ch = NotificationChannel;

// The digest has no in-app cell; other pairs exist. NotificationCategories::offered states the
// same rule as a list, so the two must change together.
bool offers(C category, Ch channel)
{
    return category != C::digest || channel != Ch::inApp;
}

// A missing document, a missing member and a member that is not an object all give nullopt, which
// callers treat as nothing stored.
std::optional<JSONValue::Object> objectMember(const std::optional<JSONValue>& stored, const QString& key)
{
    if (!stored)
        return std::nullopt;
    const auto member = (*stored)[key];
    if (!member)
        return std::nullopt;
    return member->objectValue();
}

} // namespace

namespace NotificationCategories {

// For display only: here digest comes before other, while the enum declares them the other way
// round.
const QList<NotificationCategory>& displayOrder()
{
    static const QList<C> order = {C::assigned, C::mentions, C::comments, C::reminders, C::requests, C::digest, C::other};
    return order;
}

QList<NotificationChannel> offered(NotificationCategory category)
{
    if (category == C::digest)
        return {Ch::email, Ch::push};
    return {Ch::inApp, Ch::email, Ch::push};
}

} // namespace NotificationCategories

const NotificationMatrix& NotificationMatrix::defaults()
{
    static const NotificationMatrix value = [] {
        NotificationMatrix m;
        const auto row = [&](C c, bool inApp, bool email, bool push) {
            // Rows are filled with three cells, even the digest's in-app one. Equality compares
            // the maps themselves, so an absent cell and a cell set to false would count as
            // different.
            m.values.insert(c, {{Ch::inApp, inApp}, {Ch::email, email}, {Ch::push, push}});
        };
        row(C::assigned, true, true, true);
        row(C::mentions, true, true, true);
        row(C::comments, true, true, false);
        row(C::reminders, true, true, true);
        row(C::requests, true, true, true);
        row(C::other, true, false, false);
        row(C::digest, false, true, false);
        return m;
    }();
    return value;
}

bool NotificationMatrix::value(NotificationCategory category, NotificationChannel channel) const
{
    if (!offers(category, channel))
        return false;
    // A missing row yields an empty map, so the cell then reads as off.
    return values.value(category).value(channel, false);
}

void NotificationMatrix::set(NotificationCategory category, NotificationChannel channel, bool on)
{
    if (!offers(category, channel))
        return;
    values[category].insert(channel, on);
}

// Works in two passes: overrides are collected first and applied only if the whole document
// parsed. With {"mentions": {"email": false}, "comments": {"sms": true}} the unknown channel "sms"
// also discards the valid mentions override, so mentions e-mail stays on.
NotificationMatrix NotificationMatrix::resolve(const std::optional<JSONValue>& stored, bool emailDigest)
{
    NotificationMatrix m = defaults();
    struct Override {
        C category;
        Ch channel;
        bool on;
    };
    QList<Override> overrides;
    bool valid = true;
    if (stored && !stored->isNull()) {
        const auto object = stored->objectValue();
        if (!object) {
            valid = false;
        } else {
            // The break in the inner loop leaves only that loop; the test of valid here ends the
            // outer one.
            for (auto it = object->cbegin(); it != object->cend() && valid; ++it) {
                const QString& key = it.key();
                // These members share the document with the categories but belong to other
                // readers. Without the skip they would fail as unknown categories and throw away
                // the overrides.
                if (key == QLatin1String("spaces") || key == QLatin1String("quiet") || key == QLatin1String("modules"))
                    continue;
                const auto category = EnumText::from<C>(key);
                const auto cells = it.value().objectValue();
                if (!category || !cells) {
                    valid = false;
                    break;
                }
                for (auto cell = cells->cbegin(); cell != cells->cend(); ++cell) {
                    const auto channel = EnumText::from<Ch>(cell.key());
                    const auto on = cell.value().boolValue();
                    if (!channel || !on) {
                        valid = false;
                        break;
                    }
                    overrides.push_back({*category, *channel, *on});
                }
            }
        }
    }
    if (valid)
        for (const Override& o : overrides)
            m.values[o.category].insert(o.channel, o.on);
    // Must follow the overrides, since a stored digest row may name these cells too. It also runs
    // when the document was refused, so the separate flag still counts.
    m.values[C::digest].insert(Ch::inApp, false);
    m.values[C::digest].insert(Ch::email, emailDigest);
    return m;
}

JSONValue::Object NotificationMatrix::compact() const
{
    JSONValue::Object out;
    for (const C category : EnumText::allValues<C>()) {
        JSONValue::Object cells;
        for (const Ch channel : NotificationCategories::offered(category)) {
            if (category == C::digest && channel == Ch::email)
                continue;
            const bool on = value(category, channel);
            // Comments push switched on gives {"comments": {"push": true}}, while comments e-mail
            // left on equals its default and is omitted.
            if (on != defaults().value(category, channel))
                cells.insert(EnumText::raw(channel), on);
        }
        if (!cells.isEmpty())
            out.insert(EnumText::raw(category), cells);
    }
    return out;
}

bool NotificationMatrix::digestEmail() const
{
    return value(C::digest, Ch::email);
}

// The digest is left out because digestEmail answers for it. The categories are listed by hand, so
// a new one has to be added here.
bool NotificationMatrix::anyActivityEmail() const
{
    for (const C category : {C::assigned, C::mentions, C::comments, C::reminders, C::requests, C::other})
        if (value(category, Ch::email))
            return true;
    return false;
}

const QList<QString>& QuietHours::clocks()
{
    static const QList<QString> values = [] {
        QList<QString> out;
        // The index counts half hours: 45 / 2 is 22 and 45 is odd, which gives "22:30".
        for (int i = 0; i < 48; ++i)
            out.push_back(QString::asprintf("%02d:%s", i / 2, i % 2 ? "30" : "00"));
        return out;
    }();
    return values;
}

// Unlike the matrix, fields fall back one by one: a bad "from" becomes 22:00 while a valid "to" is
// kept. Times between the picker's half hours, such as "22:15", are accepted, but "24:00" is not.
QuietHours QuietHours::resolve(const std::optional<JSONValue>& stored)
{
    const JSONValue::Object quiet = objectMember(stored, QStringLiteral("quiet")).value_or(JSONValue::Object {});
    static const QRegularExpression clock(QStringLiteral(R"(^([01]\d|2[0-3]):[0-5]\d$)"));
    const auto flag = [&](const char* key) { return quiet.value(QString::fromLatin1(key)).boolValue().value_or(false); };
    const auto time = [&](const char* key, const char* fallback) {
        const auto text = quiet.value(QString::fromLatin1(key)).stringValue();
        // The length check keeps "$" from accepting a final line feed.
        if (text && text->size() == 5 && clock.match(*text).hasMatch())
            return *text;
        return QString::fromLatin1(fallback);
    };
    // The values are positional and must follow the declaration order of the struct's fields.
    return {flag("on"), time("from", "22:00"), time("to", "07:00"), flag("weekend")};
}

JSONValue::Object QuietHours::json() const
{
    return {{"on", on}, {"from", from}, {"to", to}, {"weekend", weekend}};
}

// For these three the module's own text doubles as the organisation module's name. Other modules,
// including ones added later, need none.
std::optional<QString> NotifyModules::requiredOrgModule(NotifyModule module)
{
    switch (module) {
    case NotifyModule::deals:
    case NotifyModule::time:
    case NotifyModule::campaigns:
        return EnumText::raw(module);
    default:
        return std::nullopt;
    }
}

// Walks the known modules, so unknown names in the document are ignored. An unknown level drops
// only its own entry, and that module then reads as `all`.
ModuleLevels ModuleLevels::resolve(const std::optional<JSONValue>& stored)
{
    ModuleLevels out;
    const auto modules = objectMember(stored, QStringLiteral("modules"));
    if (!modules)
        return out;
    for (const NotifyModule module : EnumText::allValues<NotifyModule>()) {
        const auto text = modules->value(EnumText::raw(module)).stringValue();
        if (!text)
            continue;
        if (const auto level = EnumText::from<ModuleLevel>(*text))
            out.levels.insert(module, *level);
    }
    return out;
}

JSONValue::Object ModuleLevels::json() const
{
    JSONValue::Object out;
    for (const NotifyModule module : EnumText::allValues<NotifyModule>()) {
        const auto it = levels.constFind(module);
        // An explicit `all` and a missing entry mean the same to level(), so neither is written.
        if (it != levels.cend() && it.value() != ModuleLevel::all)
            out.insert(EnumText::raw(module), EnumText::raw(it.value()));
    }
    return out;
}

NotificationSettings NotificationSettings::fromStored(const std::optional<JSONValue>& stored, bool emailDigest)
{
    return {NotificationMatrix::resolve(stored, emailDigest), QuietHours::resolve(stored), ModuleLevels::resolve(stored)};
}

// Keeps only entries whose key has the form of a lower-case UUID (32 hex digits and 4 hyphens, 36
// characters) and whose value is an object. Inside, only the four known flags with boolean values
// survive.
JSONValue::Object NotificationSettings::sanitizedSpaces(const std::optional<JSONValue>& stored)
{
    JSONValue::Object out;
    const auto spaces = objectMember(stored, QStringLiteral("spaces"));
    if (!spaces)
        return out;
    static const QRegularExpression id(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"));
    static const QList<QString> keys = {"mentions", "guestComments", "newItems", "weekly"};
    for (auto it = spaces->cbegin(); it != spaces->cend(); ++it) {
        const auto settings = it.value().objectValue();
        if (it.key().size() != 36 || !id.match(it.key()).hasMatch() || !settings)
            continue;
        JSONValue::Object kept;
        for (const QString& key : keys)
            if (const auto on = settings->value(key).boolValue())
                kept.insert(key, *on);
        // A space whose flags were all dropped is still kept, as an empty object.
        out.insert(it.key(), kept);
    }
    return out;
}

// `keeping` should be the document stored so far: per-space settings are taken from there, and
// without it they are lost on the next save.
JSONValue::Object NotificationSettings::stored(const std::optional<JSONValue>& keeping) const
{
    JSONValue::Object out = matrix.compact();
    const auto spaces = sanitizedSpaces(keeping);
    if (!spaces.isEmpty())
        out.insert(QStringLiteral("spaces"), spaces);
    // Quiet hours are written whole: changing only `on` stores the four fields.
    if (quiet != QuietHours::standard())
        out.insert(QStringLiteral("quiet"), quiet.json());
    const auto levels = modules.json();
    if (!levels.isEmpty())
        out.insert(QStringLiteral("modules"), levels);
    return out;
}

size_t qHash(const NotificationMatrix& r, size_t seed)
{
    for (auto it = r.values.cbegin(); it != r.values.cend(); ++it) {
        // The row's size is mixed in so that the hash reflects where one row ends and the next
        // begins. QMap iterates in key order, so equal matrices hash alike.
        seed = qHashMulti(seed, static_cast<int>(it.key()), it.value().size());
        for (auto cell = it.value().cbegin(); cell != it.value().cend(); ++cell)
            seed = qHashMulti(seed, static_cast<int>(cell.key()), cell.value());
    }
    return seed;
}

size_t qHash(const QuietHours& r, size_t seed)
{
    return qHashMulti(seed, r.on, r.from, r.to, r.weekend);
}

size_t qHash(const ModuleLevels& r, size_t seed)
{
    for (auto it = r.levels.cbegin(); it != r.levels.cend(); ++it)
        seed = qHashMulti(seed, static_cast<int>(it.key()), static_cast<int>(it.value()));
    return seed;
}

size_t qHash(const NotificationSettings& r, size_t seed)
{
    return qHashMulti(seed, r.matrix, r.quiet, r.modules);
}
