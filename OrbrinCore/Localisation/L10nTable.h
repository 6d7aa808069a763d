#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <mutex>
#include <optional>
#include <utility>

// The localisation table: reads the string catalogue once per process and renders
// a key with its arguments in Czech or English.
namespace L10nTable {

enum class Language { cs, en };

QString rawValue(Language language);
std::optional<Language> languageFromRawValue(const QString& raw);
QList<Language> allLanguages();

// One argument of a text: a number or a text.
class Argument {
public:
    enum class Kind { number = 0, text = 1 };

    static Argument number(qint64 value) { return Argument(Kind::number, value, {}); }
    static Argument text(QString value) { return Argument(Kind::text, 0, std::move(value)); }

    Kind kind() const { return m_kind; }
    bool isNumber() const { return m_kind == Kind::number; }
    qint64 numberValue() const { return m_number; }
    const QString& textValue() const { return m_text; }

    // Texts compare by Unicode canonical equivalence.
    bool operator==(const Argument& other) const;

private:
    Argument(Kind kind, qint64 number, QString text)
        : m_kind(kind), m_number(number), m_text(std::move(text)) {}

    Kind m_kind;
    qint64 m_number;
    QString m_text;
};

size_t qHash(const Argument& argument, size_t seed = 0);

using Arguments = QList<Argument>;

// Catalogue records, named as the catalogue's JSON members.
struct UnitValue {
    QString value;
    bool operator==(const UnitValue&) const = default;
};

struct Unit {
    UnitValue stringUnit;
    bool operator==(const Unit&) const = default;
};

using PluralMap = QHash<QString, Unit>;

struct SubstitutionVariations {
    PluralMap plural;
    bool operator==(const SubstitutionVariations&) const = default;
};

struct Substitution {
    qint64 argNum = 0;
    SubstitutionVariations variations;
    bool operator==(const Substitution&) const = default;
};

struct LocalizationVariations {
    std::optional<PluralMap> plural;
    bool operator==(const LocalizationVariations&) const = default;
};

struct Localization {
    std::optional<UnitValue> stringUnit;
    std::optional<LocalizationVariations> variations;
    // In the document's order.
    std::optional<QList<std::pair<QString, Substitution>>> substitutions;
    bool operator==(const Localization&) const = default;
};

struct Entry {
    QHash<QString, Localization> localizations;
    bool operator==(const Entry&) const = default;
};

using Catalog = QHash<QString, Entry>;

// Reads a catalogue document; any structural fault gives the empty catalogue.
Catalog decodeCatalog(const QByteArray& json);

// Reads the catalogue file at the path (a resource path or a file); a missing,
// unreadable or undecodable file gives the empty catalogue.
Catalog readCatalog(const QString& path);

// The shipped catalogue, read from the core module's resources.
Catalog loadCatalog();

// A catalogue loaded on first use, once, whatever the number of threads asking;
// reads after the load take no lock.
class LazyCatalog {
public:
    explicit LazyCatalog(std::function<Catalog()> loader) : m_loader(std::move(loader)) {}
    LazyCatalog(const LazyCatalog&) = delete;
    LazyCatalog& operator=(const LazyCatalog&) = delete;

    const Catalog& get() const;

private:
    std::function<Catalog()> m_loader;
    mutable std::once_flag m_once;
    mutable Catalog m_catalog;
};

// The process-wide catalogue.
const Catalog& catalog();

// en when the first preferred localisation (else the first preferred language)
// starts with "en"; cs otherwise, also when both lists are empty.
Language chooseLanguage(const QStringList& preferredLocalizations, const QStringList& preferredLanguages);
// The user's language as the platform reports it now; never cached.
Language currentLanguage();

bool hasLocalization(const QString& key, Language language);
bool hasLocalization(const Catalog& catalog, const QString& key, Language language);

// The key's text in the language; the key itself when the catalogue has no text for it.
QString text(const QString& key, const Arguments& arguments, Language language);
QString text(const Catalog& catalog, const QString& key, const Arguments& arguments, Language language);

// A Czech text that stands in the code as its own key, in the current
// language: the catalogue's text when it has one, else the Czech itself with
// its bare placeholders ("%@", "%lld") numbered in order.
QString literal(const QString& czech, const Arguments& arguments = {});
QString literal(const char* czech, const Arguments& arguments = {});
// "%@ · %lld" becomes "%1$@ · %2$lld"; numbered placeholders and "%%" stay.
QString positionalFormat(const QString& format);

QString render(const Localization& localization, const Arguments& arguments, Language language);
QString pluralVariant(const PluralMap& variants, qint64 count, Language language);
QString pluralCategoryName(qint64 count, Language language);
QString substitute(const QString& format, Language language, const Arguments& arguments);
QString formatNumber(qint64 value, Language language);
std::optional<Argument> argumentAt(qint64 position, const Arguments& arguments);

} // namespace L10nTable
