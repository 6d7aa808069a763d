/*
 * Narrows the account's spaces for the session's organisation down to those not archived.
 */
#include "OrbrinKit/Workplace/Workplace.h"

QList<Space> Workplace::activeSpaces() const
{
    QList<Space> active;
    for (const Space& space : account.familySpaces(org.id))
        if (!space.archived)
            active.push_back(space);
    return active;
}
