#pragma once

#include <QString>

// Mentions are written "@[name](person id)" in message texts.
namespace Mentions {

// The text with every mention written as "@" and the name.
QString plainText(const QString& text);

} // namespace Mentions
