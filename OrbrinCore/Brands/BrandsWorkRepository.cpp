/*
 * Loads the data of a brand's pages in two layers. send() posts a body and returns the raw bytes,
 * turning failure answers into errors; shell() builds the body, awaits send() and unwraps the
 * record from its envelope.
 */
#include "OrbrinCore/Brands/BrandsWorkRepository.h"

#include "OrbrinCore/API/Backend.h"
#include "OrbrinCore/API/OrbrinError.h"

// The arguments are taken by value so that the coroutine owns them for as long as it is suspended.
QCoro::Task<QByteArray> BrandsWorkRepository::send(QString endpoint, JSONValue::Object body) const
{
    QByteArray bytes;
    try {
        bytes = co_await m_backend->api().requestWith(QStringLiteral("brands/") + endpoint, JSONValue(std::move(body)),
                                                      std::nullopt);
    } catch (const MobileAPI::Failure& failure) {
        throw OrbrinError::server(failure.code);
    }
    co_return bytes;
}

QCoro::Task<BrandsShell> BrandsWorkRepository::shell(QString orgSlug, QString brandId) const
{
    JSONValue::Object body;
    body.insert(QStringLiteral("orgSlug"), orgSlug);
    body.insert(QStringLiteral("brandId"), brandId);
    const QByteArray bytes = co_await send(QStringLiteral("shell"), std::move(body));
    co_return sharedJSONDecoder().decode<Envelope<BrandsShell>>(bytes).data;
}
