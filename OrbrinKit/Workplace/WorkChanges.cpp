/*
 * Keeps the application's single change counter and raises it by one on each bump.
 */
#include "OrbrinKit/Workplace/WorkChanges.h"

WorkChanges& WorkChanges::shared()
{
    static WorkChanges instance;
    return instance;
}

void WorkChanges::bump()
{
    // Raised before the signal, so listeners already read the new version.
    ++m_version;
    emit changed();
}
