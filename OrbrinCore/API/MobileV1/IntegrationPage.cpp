/*
 * Splits the grants by whether revokedAt holds a value, so each lands in exactly one list, and
 * decides which connection key is renewable.
 */
#include "OrbrinCore/API/MobileV1/IntegrationPage.h"

namespace MobileV1::IntegrationPage {

QList<Grant> Invorra::active() const
{
    QList<Grant> out;
    for (const Grant& g : grants)
        if (!g.revokedAt)
            out.push_back(g);
    return out;
}

QList<Grant> Invorra::stopped() const
{
    QList<Grant> out;
    for (const Grant& g : grants)
        if (g.revokedAt)
            out.push_back(g);
    return out;
}

bool ConnectionState::renewable(const QString& key)
{
    // The comparison is case-sensitive.
    return key == QLatin1String("threads");
}

} // namespace MobileV1::IntegrationPage
