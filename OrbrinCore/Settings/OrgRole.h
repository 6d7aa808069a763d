/*
 * Defines the organisation roles and pairs each with the text that EnumText converts from and to.
 */
#pragma once

#include "OrbrinCore/JSON/EnumText.h"

#include <array>

// The person's role in an organisation.
enum class OrgRole { owner, admin, member, viewer };

constexpr auto enumTexts(OrgRole)
{
    return std::to_array<EnumEntry<OrgRole>>(
        {{OrgRole::owner, "owner"}, {OrgRole::admin, "admin"}, {OrgRole::member, "member"}, {OrgRole::viewer, "viewer"}});
}
