#pragma once

#include "OrbrinCore/Navigation/Destination.h"

#include <QString>

// The title and icon of every place. Titles are Czech literals that serve as
// keys of the string catalogue; `title` and `titleResource` are the texts to
// show, `titleKey` and `resourceKey` the literals. Icons are names of the
// design system's icon set.
namespace DestinationTitles {

QString titleKey(const Destination& destination);
QString resourceKey(const Destination& destination);
QString title(const Destination& destination);
QString titleResource(const Destination& destination);
QString icon(const Destination& destination);

QString workRouteTitle(WorkRoute::Kind kind);
QString workRouteTitleResource(WorkRoute::Kind kind);
QString spaceSectionTitleResource(SpaceSection section);
QString brandSectionTitle(BrandSection section);
QString brandSectionIcon(BrandSection section);

} // namespace DestinationTitles
