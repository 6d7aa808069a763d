/*
 * Answers two exact text checks on cards; an unknown project status counts as open.
 */
#include "OrbrinCore/Spaces/SpacesCard.h"

bool SpacesProject::isOpen() const
{
    return status != QLatin1String("completed") && status != QLatin1String("cancelled");
}

bool SpacesCard::guestsSeeOnlyMarked() const
{
    return guestAccess == QLatin1String("marked");
}
