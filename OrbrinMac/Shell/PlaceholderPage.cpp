#include "OrbrinMac/Shell/PlaceholderPage.h"

#include "OrbrinCore/Localisation/L10nTable.h"
#include "OrbrinCore/Navigation/DestinationTitles.h"
#include "OrbrinMac/Design/LoadingStates.h"

#include <QVBoxLayout>

PlaceholderPage::PlaceholderPage(const Destination& destination, QWidget* parent)
    : PlaceholderPage(DestinationTitles::title(destination), DestinationTitles::icon(destination), parent)
{
}

PlaceholderPage::PlaceholderPage(const QString& title, const QString& iconName, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("shell.placeholder"));
    const auto icon = OrbrinIcon::nameFromRaw(iconName).value_or(OrbrinIcon::Name::folder);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new EmptyState(icon, title, notAvailableText(), this));
}

QString PlaceholderPage::notAvailableText()
{
    return L10nTable::text(QStringLiteral("Tato část aplikace zatím není k dispozici."), {},
                           L10nTable::currentLanguage());
}
