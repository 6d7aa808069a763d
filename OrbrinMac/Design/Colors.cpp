/*
 * Maps label, accent, space and module values to palette names, and palette names to colours. The
 * palette is read from a resource on first use and kept for the life of the process, so the
 * lookups share one table. Name functions only build strings and do not check that the entry
 * exists; a wrong name shows up when the colour is looked up. The luminance functions work on
 * finished colours and do not touch the palette.
 */
#include "OrbrinMac/Design/Colors.h"

#include "OrbrinMac/Design/DesignTheme.h"

#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace {

struct PaletteEntry {
    QColor light;
    QColor dark;
};

const QHash<QString, PaletteEntry>& palette()
{
    // The lambda runs once, at the first call. A resource that cannot be opened ends the program,
    // because qFatal does not return.
    static const QHash<QString, PaletteEntry> table = [] {
        QHash<QString, PaletteEntry> result;
        QFile file(QStringLiteral(":/design/palette.json"));
        if (!file.open(QIODevice::ReadOnly))
            qFatal("The colour palette resource is missing");
        const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
        for (auto it = root.begin(); it != root.end(); ++it) {
            const QJsonObject values = it.value().toObject();
            result.insert(it.key(), {QColor(values.value(u"light").toString()), QColor(values.value(u"dark").toString())});
        }
        return result;
    }();
    return table;
}

QString capitalised(QString text)
{
    // Lowercasing comes first, so capitals inside a word are lost: "darkRed" would become
    // "Darkred". Palette names built from this must follow that spelling.
    text = text.toLower();
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

double channel(double value)
{
    // Undoes the sRGB transfer curve, which is linear near black and a power curve above it. A
    // channel of 0.5 becomes about 0.214.
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

} // namespace

namespace Colors {

QString labelColorName(LabelColor color)
{
    return QStringLiteral("Label") + capitalised(EnumText::raw(color));
}

QString labelSubtleName(LabelColor color)
{
    return labelColorName(color) + QStringLiteral("Subtle");
}

QString accentColorName(Accent accent)
{
    switch (accent) {
    case Accent::blue: return QStringLiteral("AccentColor");
    // Violet and teal reuse the label colours for their main shade only; their subtle and wash
    // names follow the general accent pattern.
    case Accent::violet: return QStringLiteral("LabelViolet");
    case Accent::teal: return QStringLiteral("LabelTeal");
    default: return QStringLiteral("Accent") + capitalised(EnumText::raw(accent));
    }
}

QString accentSubtleName(Accent accent)
{
    if (accent == Accent::blue)
        return QStringLiteral("AccentSubtle");
    return QStringLiteral("Accent") + capitalised(EnumText::raw(accent)) + QStringLiteral("Subtle");
}

QString accentWashName(Accent accent)
{
    if (accent == Accent::blue)
        return QStringLiteral("SelectionSubtle");
    return QStringLiteral("Accent") + capitalised(EnumText::raw(accent)) + QStringLiteral("Wash");
}

QString spaceColorName(const std::optional<QString>& name)
{
    if (!name)
        return QStringLiteral("LabelGray");
    // Keys are matched exactly, including case, so "Red" falls back to grey just as an unknown
    // name does. Some names share the label colours and others have a shade of their own.
    static const QHash<QString, QString> table {
        {QStringLiteral("red"), QStringLiteral("LabelRed")},
        {QStringLiteral("orange"), QStringLiteral("SpaceOrange")},
        {QStringLiteral("yellow"), QStringLiteral("LabelYellow")},
        {QStringLiteral("green"), QStringLiteral("SpaceGreen")},
        {QStringLiteral("teal"), QStringLiteral("LabelTeal")},
        {QStringLiteral("blue"), QStringLiteral("SpaceBlue")},
        {QStringLiteral("purple"), QStringLiteral("SpacePurple")},
        {QStringLiteral("violet"), QStringLiteral("LabelViolet")},
        {QStringLiteral("pink"), QStringLiteral("LabelPink")},
    };
    return table.value(*name, QStringLiteral("LabelGray"));
}

QString moduleColorName(QStringView key)
{
    // Both "brand" and "brands" lead to the same colour. The array size is fixed, so adding a row
    // means raising the count too.
    static const std::array<std::pair<const char16_t*, const char16_t*>, 12> table {{
        {u"home", u"ModuleHome"}, {u"tasks", u"ModuleTasks"}, {u"calendar", u"ModuleCalendar"},
        {u"chat", u"ModuleChat"}, {u"spaces", u"ModuleSpaces"}, {u"reports", u"ModuleReports"},
        {u"deals", u"ModuleDeals"}, {u"time", u"ModuleTime"}, {u"invoicing", u"ModuleInvoicing"},
        {u"campaigns", u"ModuleCampaigns"}, {u"brand", u"ModuleBrand"}, {u"brands", u"ModuleBrand"},
    }};
    for (const auto& [k, v] : table)
        if (key == QStringView(k))
            return QString::fromUtf16(v);
    return QStringLiteral("ModuleOrganization");
}

QColor named(QStringView name, Appearance appearance)
{
    const auto& table = palette();
    const auto it = table.constFind(name.toString());
    // The lookup does not fail on an unknown name, so a caller that must tell it from a real
    // colour has to ask has() first.
    if (it == table.constEnd())
        return QColor(Qt::magenta);
    return appearance == Appearance::dark ? it->dark : it->light;
}

QColor named(QStringView name)
{
    return named(name, DesignTheme::shared().appearance());
}

bool has(QStringView name)
{
    return palette().contains(name.toString());
}

QStringList allNames()
{
    // The order is that of a hash table, so sort the list before relying on it.
    return palette().keys();
}

double relativeLuminance(const QColor& color)
{
    // The weights add up to 1, which puts white at 1 and black at 0.
    return 0.2126 * channel(static_cast<double>(color.redF())) + 0.7152 * channel(static_cast<double>(color.greenF()))
        + 0.0722 * channel(static_cast<double>(color.blueF()));
}

double contrastRatio(const QColor& a, const QColor& b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    // Taking the larger value as the numerator makes the argument order irrelevant. Black and
    // white give 1.05 / 0.05 = 21, equal colours give 1, and the added 0.05 keeps the divisor
    // above zero.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace Colors
