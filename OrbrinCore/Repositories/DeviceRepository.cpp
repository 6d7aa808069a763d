/*
 * Registers and removes this installation's push token as a macOS device. Both requests build the
 * token's text with `tokenText`, so a removal names it just as the registration did: the bytes 0A
 * FF become "0aff".
 */
#include "OrbrinCore/Repositories/DeviceRepository.h"

#include "OrbrinCore/API/Backend.h"
#include "OrbrinCore/API/MobileV1/DeviceEndpoints.h"

QCoro::Task<> DeviceRepository::registerToken(QByteArray token, bool sandbox) const
{
    MobileV1::RegisterDevice::Request request;
    request.token = tokenText(token);
    request.platform = MobileV1::RegisterDevice::Platform::macos;
    // Sent with the registration only; a removal carries just token and platform.
    request.environment =
        sandbox ? MobileV1::RegisterDevice::Environment::sandbox : MobileV1::RegisterDevice::Environment::production;
    co_await m_backend.api().call<MobileV1::RegisterDevice>(std::move(request));
}

QCoro::Task<> DeviceRepository::remove(QByteArray token) const
{
    MobileV1::RemoveDevice::Request request;
    request.token = tokenText(token);
    request.platform = MobileV1::RemoveDevice::Platform::macos;
    co_await m_backend.api().call<MobileV1::RemoveDevice>(std::move(request));
}
