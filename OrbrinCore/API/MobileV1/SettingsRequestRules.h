#pragma once

#include "OrbrinCore/API/MobileRule.h"

#include <QMap>
#include <QString>

// Field rules of the organisation-settings requests, by field key.
namespace MobileV1 {

namespace SaveGeneral {
const QMap<QString, MobileRule>& requestRules();
}

namespace CreateField {
const QMap<QString, MobileRule>& requestRules();
const QMap<QString, MobileRule>& optionRules();
} // namespace CreateField

} // namespace MobileV1
