/*
 * Maps a kind of destination to the function that builds its page, with a placeholder for the
 * rest, and gives pages an identity to compare.
 */
#include "OrbrinMac/Shell/PageBuilder.h"

#include "OrbrinMac/Shell/PlaceholderPage.h"

#include <QHash>

namespace PageBuilder {

namespace {

QHash<int, Builder>& builders()
{
    // Created on first use, so registration works even during static initialisation.
    static QHash<int, Builder> table;
    return table;
}

} // namespace

void registerBuilder(Destination::Kind kind, Builder builder)
{
    // Registering a kind again replaces its earlier builder.
    builders().insert(static_cast<int>(kind), std::move(builder));
}

QWidget* build(const Destination& destination, const ShellContext& context, QWidget* parent)
{
    const auto found = builders().constFind(static_cast<int>(destination.kind));
    // A builder may return null to decline; the placeholder then steps in, so callers always get a
    // page.
    if (found != builders().cend())
        if (QWidget* page = (*found)(destination, context, parent))
            return page;
    return new PlaceholderPage(destination, parent);
}

QString pageIdentity(const QString& tabId, const Destination& destination)
{
    return tabId + QLatin1Char('-') + destination.key();
}

} // namespace PageBuilder
