#pragma once

#include "OrbrinCore/Navigation/Destination.h"
#include "OrbrinMac/Shell/ShellContext.h"

#include <functional>

class QWidget;

// Builds the page of a place. An area registers the builder of its places;
// places without one get the placeholder page.
namespace PageBuilder {

using Builder = std::function<QWidget*(const Destination&, const ShellContext&, QWidget* parent)>;

void registerBuilder(Destination::Kind kind, Builder builder);
QWidget* build(const Destination& destination, const ShellContext& context, QWidget* parent);
// The identity of the page shown: a new identity builds a fresh page.
QString pageIdentity(const QString& tabId, const Destination& destination);

} // namespace PageBuilder
