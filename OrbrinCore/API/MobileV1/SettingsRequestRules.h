#pragma once

#include "OrbrinCore/API/MobileRule.h"

// Field rules of the organisation-settings requests, by field key.
namespace MobileV1 {

namespace SaveGeneral {
const MobileRules& requestRules();
}

namespace CreateField {
const MobileRules& requestRules();
const MobileRules& optionRules();
} // namespace CreateField

} // namespace MobileV1
