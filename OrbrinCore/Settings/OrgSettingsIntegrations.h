/*
 * Declares one conversion per integration answer, from the MobileV1 wire types to the settings
 * records. Each takes the answer by const reference and returns a new record, so callers can work
 * without the wire types afterwards.
 */
#pragma once

#include "OrbrinCore/API/MobileV1/IntegrationPage.h"
#include "OrbrinCore/API/MobileV1/NotionImport.h"
#include "OrbrinCore/Settings/OrgSettingsStatusesPage.h"

// The integration records built from the integration answers.
namespace OrgSettingsIntegrations {

OrgSettingsIntegration row(const MobileV1::IntegrationPage::Integration& wire);
OrgSettingsNotion notion(const MobileV1::IntegrationPage::Notion& wire);
OrgSettingsAgents agents(const MobileV1::IntegrationPage::Agents& wire);
// Calls row, and notion and agents when present.
OrgSettingsIntegrationDetail detail(const MobileV1::IntegrationPage::Response& answer);
OrgSettingsNotionSource source(const MobileV1::NotionSources::NotionSource& wire);
OrgSettingsNotionProgress progress(const MobileV1::StepNotionImport::Progress& wire);

} // namespace OrgSettingsIntegrations
