/*
 * Decodes a JSON string catalogue into nested records and renders its entries as Czech or English
 * text. A lookup goes from the key to its entry, then to the localisation of the language, and
 * render then picks the plural variant, expands named substitutions and fills the numbered
 * placeholders. The process-wide catalogue is loaded at the first lookup and shared by later ones,
 * while the language is asked of the system again at each call to currentLanguage. Failures stay
 * quiet: a catalogue that can't be decoded becomes empty, and a key without text is shown as
 * itself.
 */
#include "OrbrinCore/Localisation/L10nTable.h"

#include "OrbrinCore/Base/CoreResourceBundle.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QLocale>

#include <cmath>

namespace L10nTable {

namespace {

// Thrown inside the decoder only; the caller turns it into the empty catalogue.
struct DecodeFailure {};

// A member that is absent reads as an undefined value, which is no object either, so this also
// enforces presence.
QJsonObject requireObject(const QJsonValue& value)
{
    if (!value.isObject())
        throw DecodeFailure{};
    return value.toObject();
}

// An optional member: absent or null gives nothing, any other non-object fails.
std::optional<QJsonObject> optionalObject(const QJsonObject& object, const QString& name)
{
    const QJsonValue value = object.value(name);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    return requireObject(value);
}

QString requireString(const QJsonValue& value)
{
    if (!value.isString())
        throw DecodeFailure{};
    return value.toString();
}

// JSON numbers arrive as doubles, so 2.0 is accepted as 2 while 2.5 fails. The range is checked
// before the cast because converting an out-of-range double to qint64 is undefined behaviour.
qint64 requireInteger(const QJsonValue& value)
{
    if (!value.isDouble())
        throw DecodeFailure{};
    const double number = value.toDouble();
    // 2^63 is the first double above the range.
    if (std::trunc(number) != number || number < -9223372036854775808.0 || number >= 9223372036854775808.0)
        throw DecodeFailure{};
    return static_cast<qint64>(number);
}

UnitValue decodeUnitValue(const QJsonValue& value)
{
    return UnitValue{requireString(requireObject(value).value(QStringLiteral("value")))};
}

// Category names are taken as they come. A name that pluralVariant doesn't look up does no harm,
// but a category without a stringUnit fails the whole decoding.
PluralMap decodePlural(const QJsonObject& object)
{
    PluralMap plural;
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QJsonObject unit = requireObject(it.value());
        plural.insert(it.key(), Unit{decodeUnitValue(unit.value(QStringLiteral("stringUnit")))});
    }
    return plural;
}

Localization decodeLocalization(const QJsonObject& object)
{
    Localization localization;
    if (const auto unit = optionalObject(object, QStringLiteral("stringUnit")))
        localization.stringUnit = decodeUnitValue(*unit);
    // Variations without a "plural" member still give a record, with plural unset; render then
    // falls back to stringUnit.
    if (const auto variations = optionalObject(object, QStringLiteral("variations"))) {
        LocalizationVariations decoded;
        if (const auto plural = optionalObject(*variations, QStringLiteral("plural")))
            decoded.plural = decodePlural(*plural);
        localization.variations = decoded;
    }
    if (const auto substitutions = optionalObject(object, QStringLiteral("substitutions"))) {
        QList<std::pair<QString, Substitution>> decoded;
        for (auto it = substitutions->begin(); it != substitutions->end(); ++it) {
            // Unlike the optional members above, argNum and variations.plural are required once a
            // substitution exists, so render can use both without checking.
            const QJsonObject member = requireObject(it.value());
            Substitution substitution;
            substitution.argNum = requireInteger(member.value(QStringLiteral("argNum")));
            const QJsonObject variations = requireObject(member.value(QStringLiteral("variations")));
            substitution.variations.plural = decodePlural(requireObject(variations.value(QStringLiteral("plural"))));
            decoded.append({it.key(), substitution});
        }
        localization.substitutions = decoded;
    }
    return localization;
}

const QLocale& localeFor(Language language)
{
    static const QLocale czech(QStringLiteral("cs"));
    static const QLocale english(QStringLiteral("en"));
    return language == Language::en ? english : czech;
}

// The code point at `index` and its length in UTF-16 units.
std::pair<char32_t, qsizetype> codePointAt(const QString& text, qsizetype index)
{
    const QChar first = text.at(index);
    if (first.isHighSurrogate() && index + 1 < text.size() && text.at(index + 1).isLowSurrogate())
        return {QChar::surrogateToUcs4(first, text.at(index + 1)), 2};
    return {first.unicode(), 1};
}

} // namespace

// These codes are also the keys under which an entry stores its localisations, so a change here
// breaks the lookups in text and hasLocalization.
QString rawValue(Language language)
{
    return language == Language::en ? QStringLiteral("en") : QStringLiteral("cs");
}

// The match is exact: "en-US" gives nothing. chooseLanguage is the one that accepts regional
// codes.
std::optional<Language> languageFromRawValue(const QString& raw)
{
    if (raw == QLatin1String("cs"))
        return Language::cs;
    if (raw == QLatin1String("en"))
        return Language::en;
    return std::nullopt;
}

QList<Language> allLanguages()
{
    return {Language::cs, Language::en};
}

bool Argument::operator==(const Argument& other) const
{
    if (m_kind != other.m_kind)
        return false;
    if (m_kind == Kind::number)
        return m_number == other.m_number;
    // The plain comparison comes first because it spares equal texts the normalising. Otherwise a
    // precomposed "é" equals "e" followed by a combining acute accent.
    return m_text == other.m_text
        || m_text.normalized(QString::NormalizationForm_D) == other.m_text.normalized(QString::NormalizationForm_D);
}

// Must agree with operator==: texts that are equal only after normalising need the same hash, so
// the normalised form is hashed. The 0 or 1 keeps numbers and texts apart.
size_t qHash(const Argument& argument, size_t seed)
{
    if (argument.isNumber())
        return qHashMulti(seed, 0, argument.numberValue());
    return qHashMulti(seed, 1, argument.textValue().normalized(QString::NormalizationForm_D));
}

Catalog decodeCatalog(const QByteArray& json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return {};
    // The catalogue is all or nothing: one malformed entry throws out of the loops, and the
    // entries already decoded are dropped with the local catalogue.
    try {
        const QJsonObject strings = requireObject(document.object().value(QStringLiteral("strings")));
        Catalog catalog;
        catalog.reserve(strings.size());
        for (auto it = strings.begin(); it != strings.end(); ++it) {
            const QJsonObject localizations
                = requireObject(requireObject(it.value()).value(QStringLiteral("localizations")));
            Entry entry;
            for (auto loc = localizations.begin(); loc != localizations.end(); ++loc)
                entry.localizations.insert(loc.key(), decodeLocalization(requireObject(loc.value())));
            catalog.insert(it.key(), entry);
        }
        return catalog;
    } catch (const DecodeFailure&) {
        return {};
    }
}

Catalog readCatalog(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    // readAll has no failure result of its own and may return the bytes read so far, so the error
    // state is checked before decoding.
    if (file.error() != QFileDevice::NoError)
        return {};
    return decodeCatalog(bytes);
}

Catalog loadCatalog()
{
    const QString bundle = coreResourceBundle();
    const QString path = bundle + QStringLiteral("/Shared.xcstrings");
    if (!QFile::exists(path))
        return {};
    return readCatalog(path);
}

const Catalog& LazyCatalog::get() const
{
    // If the loader throws, call_once leaves the flag unset and the next call tries again. An
    // empty catalogue counts as a successful load and is kept.
    std::call_once(m_once, [this] { m_catalog = m_loader(); });
    return m_catalog;
}

const Catalog& catalog()
{
    static const LazyCatalog shared(loadCatalog);
    return shared.get();
}

Language chooseLanguage(const QStringList& preferredLocalizations, const QStringList& preferredLanguages)
{
    QString code = QStringLiteral("cs");
    if (!preferredLocalizations.isEmpty())
        code = preferredLocalizations.first();
    else if (!preferredLanguages.isEmpty())
        code = preferredLanguages.first();
    // The prefix test takes in regional codes: "en-GB" gives English, while "cs-CZ" and "de-DE"
    // both give Czech.
    return code.startsWith(QLatin1String("en")) ? Language::en : Language::cs;
}

Language currentLanguage()
{
    // The user's languages in order of preference; the application's preferred
    // localisation is the first of them that it has.
    const QStringList languages = QLocale::system().uiLanguages();
    QStringList localizations;
    for (const QString& language : languages) {
        // Cuts the code at the first "-" or "_", so "en-US" and "en_US" both become "en". With the
        // languages "de-DE", "en-US", "cs-CZ" the loop skips German and stops at English. When
        // neither language is listed, the localisations stay empty and chooseLanguage decides by
        // the first language.
        const QString subtag = language.section(QLatin1Char('-'), 0, 0).section(QLatin1Char('_'), 0, 0);
        if (subtag == QLatin1String("en") || subtag == QLatin1String("cs")) {
            localizations.append(subtag);
            break;
        }
    }
    return chooseLanguage(localizations, languages);
}

bool hasLocalization(const Catalog& catalog, const QString& key, Language language)
{
    const auto entry = catalog.constFind(key);
    return entry != catalog.constEnd() && entry->localizations.contains(rawValue(language));
}

bool hasLocalization(const QString& key, Language language)
{
    return hasLocalization(catalog(), key, language);
}

QString text(const Catalog& catalog, const QString& key, const Arguments& arguments, Language language)
{
    const auto entry = catalog.constFind(key);
    if (entry == catalog.constEnd())
        return key;
    const auto localization = entry->localizations.constFind(rawValue(language));
    if (localization == entry->localizations.constEnd())
        return key;
    return render(*localization, arguments, language);
}

QString text(const QString& key, const Arguments& arguments, Language language)
{
    return text(catalog(), key, arguments, language);
}

// Needed because substitute fills numbered placeholders and leaves bare ones standing as text.
QString positionalFormat(const QString& format)
{
    QString out;
    out.reserve(format.size() + 8);
    int next = 1;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c != QLatin1Char('%') || i + 1 >= format.size()) {
            out.append(c);
            continue;
        }
        const QStringView rest = QStringView(format).mid(i + 1);
        if (rest.startsWith(u'@')) {
            // arg() replaces the "%1" and leaves the "%" before it, so a counter of 2 gives
            // "%2$@".
            out.append(QStringLiteral("%%1$@").arg(next++));
            i += 1;
        } else if (rest.startsWith(u"lld")) {
            out.append(QStringLiteral("%%1$lld").arg(next++));
            i += 3;
        } else {
            // "%%" and numbered placeholders pass through whole.
            out.append(c);
            // Both signs of "%%" are consumed together; otherwise the second one in "%%@" would be
            // read as the start of a placeholder.
            if (rest.startsWith(u'%')) {
                out.append(QLatin1Char('%'));
                i += 1;
            }
        }
    }
    return out;
}

QString literal(const QString& czech, const Arguments& arguments)
{
    const Language language = currentLanguage();
    // Checked first because text returns the key unchanged on a miss, and its bare placeholders
    // would then reach the user unfilled.
    if (hasLocalization(czech, language))
        return text(czech, arguments, language);
    return substitute(positionalFormat(czech), language, arguments);
}

QString literal(const char* czech, const Arguments& arguments)
{
    return literal(QString::fromUtf8(czech), arguments);
}

// A plural variation takes precedence over the plain unit, and its count is the first argument.
// Named substitutions are expanded before the placeholders, so placeholders inside a variant are
// filled too, and text brought in by an argument is not searched for tokens.
QString render(const Localization& localization, const Arguments& arguments, Language language)
{
    QString result;
    if (localization.variations && localization.variations->plural) {
        // Without a leading number the variant for 0 is returned as it stands, with its tokens and
        // placeholders unexpanded.
        if (arguments.isEmpty() || !arguments.first().isNumber())
            return pluralVariant(*localization.variations->plural, 0, language);
        result = pluralVariant(*localization.variations->plural, arguments.first().numberValue(), language);
    } else if (localization.stringUnit) {
        result = localization.stringUnit->value;
    }
    if (localization.substitutions) {
        for (const auto& [name, substitution] : *localization.substitutions) {
            // Each substitution counts by its own argument. With argNum 2, arguments 1 and 5, and
            // an English "other" variant of "%arg files", the token "%#@name@" becomes "5 files".
            // A missing or non-number argument counts as 0.
            const auto argument = argumentAt(substitution.argNum, arguments);
            const qint64 count = argument && argument->isNumber() ? argument->numberValue() : 0;
            QString variant = pluralVariant(substitution.variations.plural, count, language);
            variant.replace(QStringLiteral("%arg"), formatNumber(count, language));
            result.replace(QStringLiteral("%#@") + name + QLatin1Char('@'), variant);
        }
    }
    return substitute(result, language, arguments);
}

// In Czech 1 is "one", 3 is "few" and 5 is "other"; in English both 3 and 5 are "other". Zero and
// negative counts are "other" in both.
QString pluralCategoryName(qint64 count, Language language)
{
    if (count == 1)
        return QStringLiteral("one");
    if (language == Language::cs && count >= 2 && count <= 4)
        return QStringLiteral("few");
    return QStringLiteral("other");
}

// An explicit "zero" variant wins for 0 in either language. After that come the count's category,
// then "other", then an empty text: a Czech count of 3 without a "few" variant uses "other".
QString pluralVariant(const PluralMap& variants, qint64 count, Language language)
{
    if (count == 0) {
        const auto zero = variants.constFind(QStringLiteral("zero"));
        if (zero != variants.constEnd())
            return zero->stringUnit.value;
    }
    const auto chosen = variants.constFind(pluralCategoryName(count, language));
    if (chosen != variants.constEnd())
        return chosen->stringUnit.value;
    const auto other = variants.constFind(QStringLiteral("other"));
    if (other != variants.constEnd())
        return other->stringUnit.value;
    return {};
}

// Works in one pass from left to right and doesn't scan inserted arguments again, so a "%" inside
// an argument stays as it is.
QString substitute(const QString& format, Language language, const Arguments& arguments)
{
    qsizetype next = format.indexOf(QLatin1Char('%'));
    if (next < 0)
        return format;
    const qsizetype size = format.size();
    QString out;
    out.reserve(size);
    qsizetype i = 0;
    while (i < size) {
        next = format.indexOf(QLatin1Char('%'), i);
        if (next < 0) {
            out += QStringView(format).sliced(i);
            break;
        }
        out += QStringView(format).sliced(i, next - i);
        const qsizetype afterPercent = next + 1;
        if (afterPercent == size) {
            out += QLatin1Char('%');
            break;
        }
        if (format.at(afterPercent) == QLatin1Char('%')) {
            out += QLatin1Char('%');
            i = afterPercent + 1;
            continue;
        }
        // The run of numeric characters after the "%"; only 0 to 9 parse.
        qsizetype runEnd = afterPercent;
        bool decimal = true;
        // The run takes in every Unicode numeric character, not just digits, so "%1²$@" is read as
        // one malformed number and not as position 1.
        while (runEnd < size) {
            const auto [codePoint, length] = codePointAt(format, runEnd);
            if (!QChar::isNumber(codePoint))
                break;
            if (codePoint < U'0' || codePoint > U'9')
                decimal = false;
            runEnd += length;
        }
        bool parsed = false;
        const qint64 position = decimal && runEnd > afterPercent
            ? QStringView(format).sliced(afterPercent, runEnd - afterPercent).toLongLong(&parsed)
            : 0;
        // An overflowing number also leaves parsed false. Only the "%" is written here and
        // scanning resumes right after it, so the rest is copied as ordinary text and a later
        // placeholder is still found.
        if (!parsed || runEnd == size || format.at(runEnd) != QLatin1Char('$')) {
            out += QLatin1Char('%');
            i = afterPercent;
            continue;
        }
        const QStringView rest = QStringView(format).sliced(runEnd + 1);
        qsizetype specifierEnd = 0;
        // The end is counted from the "$": for "%2$lld" runEnd is 2, so the specifier ends at 6,
        // past the "$" and three letters.
        if (rest.startsWith(QLatin1String("lld")))
            specifierEnd = runEnd + 4;
        else if (rest.startsWith(QLatin1Char('@')))
            specifierEnd = runEnd + 2;
        else {
            out += QLatin1Char('%');
            i = afterPercent;
            continue;
        }
        // The argument's own kind decides the formatting, not the specifier, so a number under
        // "%1$@" is still formatted for the language. A position without an argument adds nothing,
        // and the placeholder disappears from the text.
        if (const auto argument = argumentAt(position, arguments))
            out += argument->isNumber() ? formatNumber(argument->numberValue(), language) : argument->textValue();
        i = specifierEnd;
    }
    return out;
}

// The locale adds its digit grouping: 1234567 is "1,234,567" in English.
QString formatNumber(qint64 value, Language language)
{
    return localeFor(language).toString(value);
}

// Positions count from 1, as in "%1$@". The range is checked on the full 64-bit value, before the
// cast to the list's index type.
std::optional<Argument> argumentAt(qint64 position, const Arguments& arguments)
{
    if (position < 1 || position > arguments.size())
        return std::nullopt;
    return arguments.at(static_cast<qsizetype>(position - 1));
}

} // namespace L10nTable
