#pragma once

#include <QList>
#include <QString>

#include <optional>

// The identity colour of a person's avatar, held as its name.
namespace IdentityColors {

// The names the profile offers, in order.
const QList<QString>& profile();
// The name when it is one of `profile()`, else "neutral".
QString normalized(const std::optional<QString>& name);

} // namespace IdentityColors
