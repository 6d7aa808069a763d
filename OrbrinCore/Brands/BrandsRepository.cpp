/*
 * Fetches an organisation's brands in one request and maps them to app records. list() posts the
 * slug, decodes the answer's bytes and passes each entry through brand(), together with the
 * organisation id that the answer states once for all of them.
 */
#include "OrbrinCore/Brands/BrandsRepository.h"

#include "OrbrinCore/API/Backend.h"
#include "OrbrinCore/API/OrbrinError.h"

BrandsBrand BrandsRepository::brand(const AppAnswer::Brand& wire, const QString& orgId)
{
    BrandsBrand out;
    out.id = wire.id;
    out.orgId = orgId;
    out.name = wire.name;
    // A missing or unknown colour ends as blue, so a colour this code does not know cannot fail
    // the list.
    if (wire.color)
        out.color = EnumText::from<LabelColor>(*wire.color).value_or(LabelColor::blue);
    out.workspaceId = wire.workspaceId;
    out.spaceName = wire.spaceName;
    out.companyId = wire.companyId;
    out.companyName = wire.companyName;
    out.archived = wire.archived;
    out.adAccounts = wire.adAccounts;
    out.posts = wire.posts;
    if (wire.mark) {
        const QUrl url(*wire.mark, QUrl::StrictMode);
        // A mark that does not parse is dropped and the brand is kept without one.
        if (url.isValid() && !url.isEmpty())
            out.markURL = url;
    }
    return out;
}

QCoro::Task<QList<BrandsBrand>> BrandsRepository::list(QString orgSlug) const
{
    JSONValue::Object body;
    body.insert(QStringLiteral("orgSlug"), orgSlug);
    body.insert(QStringLiteral("manuals"), true);
    QByteArray bytes;
    try {
        bytes = co_await m_backend->api().requestWith(QStringLiteral("brands/app"), JSONValue(std::move(body)),
                                                      std::nullopt);
    } catch (const MobileAPI::Failure& failure) {
        if (failure.code == QLatin1String("forbidden"))
            throw OrbrinError::forbidden();
        throw OrbrinError::server(failure.code);
    }
    const auto answer = sharedJSONDecoder().decode<Envelope<AppAnswer>>(bytes);
    QList<BrandsBrand> out;
    out.reserve(answer.data.brands.size());
    for (const auto& wire : answer.data.brands)
        out.append(brand(wire, answer.data.orgId));
    co_return out;
}
