/*
 * Describes two answers of the Notion import: a source that can be picked, and the state after one
 * import step. Progress reuses the job status, counts and warnings of IntegrationPage, so a step
 * and a listed job share the same types. QList, EnumEntry and std::to_array arrive through
 * IntegrationPage.h.
 */
#pragma once

#include "OrbrinCore/API/MobileV1/WireEnums.h"
#include "OrbrinCore/API/MobileV1/IntegrationPage.h"

#include <QString>

#include <optional>

// Answer records of the Notion source search and of one import step.
namespace MobileV1 {

namespace NotionSources {

using Kind = Wire::NotionSourceKind;

struct NotionSource {
    QString id;
    Kind kind = Kind::page;
    QString title;
    std::optional<QString> databaseId;
    // Unset is distinct from 0.
    std::optional<int> inside;
    template <class F>
    static void fields(F& f)
    {
        f("id", &NotionSource::id);
        f("kind", &NotionSource::kind);
        f("title", &NotionSource::title);
        f("databaseId", &NotionSource::databaseId);
        f("inside", &NotionSource::inside);
    }
};

} // namespace NotionSources

namespace StepNotionImport {

enum class Phase { content, links };

// Selected by the parameter's type; each new Phase needs its own row of text here.
constexpr auto enumTexts(Phase)
{
    return std::to_array<EnumEntry<Phase>>({{Phase::content, "content"}, {Phase::links, "links"}});
}

// The defaults describe an import still under way: running, in the content phase, with remaining
// and waitMs at 0. A remaining of 0 therefore does not show completion by itself; status does.
struct Progress {
    IntegrationPage::JobStatus status = IntegrationPage::JobStatus::running;
    IntegrationPage::ImportCounts counts;
    QList<IntegrationPage::ImportWarning> warnings;
    int remaining = 0;
    Phase phase = Phase::content;
    int waitMs = 0;
    std::optional<QString> error;
    std::optional<QString> rootItemId;
    template <class F>
    static void fields(F& f)
    {
        f("status", &Progress::status);
        f("counts", &Progress::counts);
        f("warnings", &Progress::warnings);
        f("remaining", &Progress::remaining);
        f("phase", &Progress::phase);
        f("waitMs", &Progress::waitMs);
        f("error", &Progress::error);
        f("rootItemId", &Progress::rootItemId);
    }
};

} // namespace StepNotionImport

} // namespace MobileV1
