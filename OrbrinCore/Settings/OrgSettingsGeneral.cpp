/*
 * Validates the organisation's general settings and holds the brand helpers of the colour picker.
 * problems gathers failing fields from three sources: the request rules of the save call, the
 * website and colour checks, and the time zones known to Qt. The colour helpers move between two
 * name sets, the wider swatches and the smaller identity colours, with "#rrggbb" as a third form
 * that belongs to neither. The fields themselves are never altered by a check.
 */
#include "OrbrinCore/Settings/OrgSettingsGeneral.h"

#include "OrbrinCore/API/MobileV1/SettingsRequestRules.h"
#include "OrbrinCore/Base/Hashing.h"
#include "OrbrinCore/JSON/RecordHash.h"

#include <QRegularExpression>
#include <QTimeZone>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace {

// A key without a rule passes, so a field is only as strict as the request rules make it.
bool passesRule(const char* key, const QString& text)
{
    const MobileRule* rule = MobileRuleTable::find(MobileV1::SaveGeneral::requestRules(), QString::fromLatin1(key));
    return !rule || rule->checkText(text);
}

} // namespace

QSet<OrgSettingsGeneralField> OrgSettingsGeneral::problems() const
{
    using F = OrgSettingsGeneralField;
    QSet<F> out;
    // Each text is checked in a normalised form: trimmed, the slug also lower-cased and the tax id
    // upper-cased. A slug of " Acme " is therefore judged as "acme".
    const auto check = [&](F field, const char* key, const QString& text) {
        if (!passesRule(key, text))
            out.insert(field);
    };
    check(F::name, "name", name.trimmed());
    check(F::description, "description", description.trimmed());
    check(F::timeZone, "timezone", timezone.trimmed());
    check(F::legalId, "legalId", legalId.trimmed());
    check(F::billingAddress, "billingAddress", billingAddress.trimmed());
    check(F::slug, "slug", slug.trimmed().toLower());
    check(F::taxId, "taxId", taxId.trimmed().toUpper());
    if (!OrgSettingsBrand::isWebsite(website.trimmed()))
        out.insert(F::website);
    // Not trimmed and case-sensitive; an empty colour is reported as a problem.
    if (!OrgSettingsBrand::isColor(brandColor))
        out.insert(F::brandColor);
    if (locale != QLatin1String("cs") && locale != QLatin1String("en"))
        out.insert(F::locale);
    // The rule above has already judged the text, including an empty one; this adds that a
    // non-empty zone must exist on this system.
    const QString zone = timezone.trimmed();
    if (!zone.isEmpty() && !QTimeZone::isTimeZoneIdAvailable(zone.toUtf8()))
        out.insert(F::timeZone);
    return out;
}

QString OrgSettingsGeneral::slugInput(const QString& text)
{
    QString out;
    for (const QChar c : text.toLower())
        if (c == QLatin1Char('-') || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z')))
            out.append(c);
    return out;
}

namespace OrgSettingsBrand {

const QList<QString>& swatches()
{
    static const QList<QString> names = {"teal", "blue", "violet", "green", "orange", "red", "pink", "gray"};
    return names;
}

const QList<QString>& identity()
{
    static const QList<QString> names = {"neutral", "orange", "blue", "green", "purple"};
    return names;
}

// Teal, red and pink have no identity counterpart, which is what removes them from the offer when
// extended is false.
const QMap<QString, QString>& swatchToIdentity()
{
    static const QMap<QString, QString> map = {
        {"blue", "blue"}, {"violet", "purple"}, {"green", "green"}, {"orange", "orange"}, {"gray", "neutral"}};
    return map;
}

bool isWebsite(const QString& text)
{
    if (text.isEmpty())
        return true;
    if (text.size() > 2000)
        return false;
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return false;
    // The encoded form is ASCII, which the pattern below requires; international labels arrive as
    // "xn--" names.
    const QString host = url.host(QUrl::FullyEncoded);
    if (host.isEmpty())
        return false;
    static const QRegularExpression pattern(
        QStringLiteral(R"(^([A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?\.)+[A-Za-z]{2,}$)"));
    return pattern.match(host).hasMatch();
}

bool isHex(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^#[0-9a-f]{6}$"));
    // The size test matters because "$" also matches before a final newline: "#00ff0a" followed by
    // a newline has 8 characters and fails here.
    return text.size() == 7 && pattern.match(text).hasMatch();
}

bool isColor(const QString& text)
{
    return swatches().contains(text) || identity().contains(text) || isHex(text);
}

// Undoes the renaming done by value: "purple" marks violet and "neutral" marks gray. Hex colours,
// unknown names and an absent colour mark nothing.
std::optional<QString> swatch(const std::optional<QString>& stored)
{
    if (!stored || isHex(*stored))
        return std::nullopt;
    if (swatches().contains(*stored))
        return *stored;
    if (*stored == QLatin1String("neutral"))
        return QStringLiteral("gray");
    if (*stored == QLatin1String("purple"))
        return QStringLiteral("violet");
    return std::nullopt;
}

// Without extended, the result is blue, violet, green, orange, gray, in swatch order.
QList<QString> offered(bool extended)
{
    if (extended)
        return swatches();
    QList<QString> out;
    for (const QString& s : swatches())
        if (swatchToIdentity().contains(s))
            out.push_back(s);
    return out;
}

QString value(const QString& swatchName, bool extended)
{
    if (extended)
        return swatchName;
    // "violet" becomes "purple"; a name without a counterpart, such as "teal", is returned
    // unchanged.
    return swatchToIdentity().value(swatchName, swatchName);
}

// Uses the first two words, so "Green Field Studio" gives "GF"; a single word "studio" gives "ST",
// and a blank name "?".
QString initials(const QString& name)
{
    const QStringList words = name.trimmed().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return QStringLiteral("?");
    if (words.size() >= 2)
        return (words[0].left(1) + words[1].left(1)).toUpper();
    return words[0].left(2).toUpper();
}

// Channels are clamped to 0..1 and rounded, so (1, 0.5, 0) gives "#ff8000", since 127.5 rounds to
// 128. The digits are lower-case, as isHex demands.
QString hex(double red, double green, double blue)
{
    const auto byte = [](double c) { return static_cast<int>(std::round(std::clamp(c, 0.0, 1.0) * 255.0)); };
    return QString::asprintf("#%02x%02x%02x", byte(red), byte(green), byte(blue));
}

// The reverse of hex up to rounding: "#ff8000" gives 1.0, 128/255 and 0.0. Colour names give
// nothing.
std::optional<std::tuple<double, double, double>> components(const QString& text)
{
    if (!isHex(text))
        return std::nullopt;
    const uint value = text.mid(1).toUInt(nullptr, 16);
    return std::tuple {((value >> 16) & 0xFF) / 255.0, ((value >> 8) & 0xFF) / 255.0, (value & 0xFF) / 255.0};
}

} // namespace OrgSettingsBrand


size_t qHash(const OrgSettingsGeneral& r, size_t seed)
{
    return Hashing::values(seed, r.name, r.slug, r.description, r.website, r.brandColor, r.locale, r.timezone, r.legalId, r.taxId,
                   r.billingAddress);
}

size_t qHash(const OrgSettingsGeneralPage& r, size_t seed)
{
    return Hashing::values(seed, r.extended, r.general, r.logoPath, r.staff, r.guests, r.spaces, r.tasks, r.files, r.requireMfa,
                   r.heirs);
}
