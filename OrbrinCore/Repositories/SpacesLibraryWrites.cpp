/*
 * Turns a request for a new space into a JSON body, posts it to "spaces/create" and checks that
 * the answer names what was made. The body is complete before the request is awaited, and an
 * answer without an id or slug ends in an exception.
 */
#include "OrbrinCore/Repositories/SpacesLibraryRepository.h"

#include "OrbrinCore/Base/Text.h"
#include "OrbrinCore/JSON/EnumText.h"

namespace {

// Keeps the key in the body with an explicit null when nothing is set; a set but empty text stays
// an empty text.
JSONValue textOrNull(const std::optional<QString>& text)
{
    if (text)
        return *text;
    return JSONValue::null();
}

SpacesLibraryRepository::Body newSpaceBody(const SpacesLibraryRepository::NewSpace& space)
{
    // A company id given for another kind of space is dropped: the body then carries null.
    const bool client = space.kind == SpaceKind::client;
    SpacesLibraryRepository::Body body {
        {QStringLiteral("orgId"), space.orgId},
        {QStringLiteral("name"), Text::trimmed(space.name)},
        {QStringLiteral("kind"), EnumText::raw(space.kind)},
        {QStringLiteral("color"), space.color},
        {QStringLiteral("icon"), space.icon},
        {QStringLiteral("companyId"), client ? textOrNull(space.companyId) : JSONValue::null()},
        {QStringLiteral("templateId"), textOrNull(space.templateId)},
    };
    // A personal space never carries project data.
    if (space.project && space.kind != SpaceKind::personal) {
        JSONValue::Array team;
        for (const QString& id : space.team)
            team.append(id);
        JSONValue dueOn = JSONValue::null();
        if (space.dueOn)
            dueOn = space.dueOn->string();
        // Unlike the fields above, "project" is left out entirely when it does not apply, not sent
        // as null.
        body.insert(QStringLiteral("project"), JSONValue::Object {
                                                   {QStringLiteral("dueOn"), dueOn},
                                                   {QStringLiteral("ownerId"), textOrNull(space.ownerId)},
                                                   {QStringLiteral("team"), team},
                                               });
    }
    return body;
}

} // namespace

QCoro::Task<SpacesLibraryRepository::Created> SpacesLibraryRepository::create(NewSpace space,
                                                                              Supabase::CancelToken token) const
{
    Body body = newSpaceBody(space);
    const Answer answer = co_await post(QStringLiteral("spaces/create"), std::move(body), std::move(token));
    // Must come before the dereferences below.
    if (!answer.id || !answer.slug)
        throw OrbrinError::server(QStringLiteral("create_failed"));
    Created created {*answer.id, *answer.slug, std::nullopt};
    // An empty organisation slug counts as none.
    if (answer.orgSlug && !answer.orgSlug->isEmpty())
        created.orgSlug = *answer.orgSlug;
    co_return created;
}
