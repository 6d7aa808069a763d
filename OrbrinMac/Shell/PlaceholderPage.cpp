#include "OrbrinMac/Shell/PlaceholderPage.h"

#include "OrbrinCore/Localisation/L10nTable.h"
#include "OrbrinCore/Navigation/DestinationTitles.h"
#include "OrbrinMac/Design/LoadingStates.h"

#include <QVBoxLayout>

PlaceholderPage::PlaceholderPage(const Destination& destination, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("shell.placeholder"));
    // An icon name that the icon set doesn't know falls back to the folder.
    const auto icon = OrbrinIcon::nameFromRaw(DestinationTitles::icon(destination)).value_or(OrbrinIcon::Name::folder);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new EmptyState(icon, DestinationTitles::title(destination), notAvailableText(), this));
}

QString PlaceholderPage::notAvailableText()
{
    return L10nTable::text(QStringLiteral("Tato část aplikace zatím není k dispozici."), {},
                           L10nTable::currentLanguage());
}
