#pragma once

#include "OrbrinCore/JSON/EnumText.h"
#include "OrbrinCore/Settings/OrgSettingsPeople.h"

#include <QList>
#include <QSet>
#include <QString>

#include <array>
#include <optional>
#include <tuple>

enum class OrgSettingsGeneralField {
    name, slug, description, website, brandColor, locale, timeZone, legalId, taxId, billingAddress
};

constexpr auto enumTexts(OrgSettingsGeneralField)
{
    using F = OrgSettingsGeneralField;
    return std::to_array<EnumEntry<F>>({{F::name, "name"}, {F::slug, "slug"}, {F::description, "description"},
                                        {F::website, "website"}, {F::brandColor, "brandColor"}, {F::locale, "locale"},
                                        {F::timeZone, "timezone"}, {F::legalId, "legalId"}, {F::taxId, "taxId"},
                                        {F::billingAddress, "billingAddress"}});
}

inline size_t qHash(OrgSettingsGeneralField field, size_t seed = 0)
{
    return qHash(static_cast<int>(field), seed);
}

// The organisation's identity and legal data as the general pane edits it.
struct OrgSettingsGeneral {
    QString name;
    QString slug;
    QString description;
    QString website;
    QString brandColor;
    QString locale;
    QString timezone;
    QString legalId;
    QString taxId;
    QString billingAddress;

    // The fields that fail their checks; empty when the values may be saved.
    QSet<OrgSettingsGeneralField> problems() const;
    // What the slug field keeps of typed text: lower-case letters, digits, "-".
    static QString slugInput(const QString& text);

    bool operator==(const OrgSettingsGeneral&) const = default;
};

struct OrgSettingsGeneralPage {
    bool extended = false;
    OrgSettingsGeneral general;
    std::optional<QString> logoPath;
    int staff = 0;
    int guests = 0;
    std::optional<int> spaces;
    std::optional<int> tasks;
    std::optional<int> files;
    std::optional<bool> requireMfa;
    QList<OrgSettingsPersonRef> heirs;

    bool operator==(const OrgSettingsGeneralPage&) const = default;
};

// Website and brand-colour checks and the colour picker's conversions.
namespace OrgSettingsBrand {

const QList<QString>& swatches();
const QList<QString>& identity();
const QMap<QString, QString>& swatchToIdentity();

bool isWebsite(const QString& text);
bool isColor(const QString& text);
bool isHex(const QString& text);
// The swatch the picker marks for a stored colour.
std::optional<QString> swatch(const std::optional<QString>& stored);
QList<QString> offered(bool extended);
// The text stored for a picked swatch.
QString value(const QString& swatch, bool extended);
QString initials(const QString& name);
QString hex(double red, double green, double blue);
std::optional<std::tuple<double, double, double>> components(const QString& text);

} // namespace OrgSettingsBrand

size_t qHash(const OrgSettingsGeneral& r, size_t seed = 0);
size_t qHash(const OrgSettingsGeneralPage& r, size_t seed = 0);
