#pragma once

#include "OrbrinCore/Base/OrbrinException.h"

#include <QNetworkReply>

// A request that got no HTTP answer: no network, time-out, host not found,
// connection refused or lost, or a cancelled load.
class TransportError : public OrbrinException {
public:
    enum class Reason { notConnected, connectionLost, timedOut, cannotFindHost, cannotConnect, cancelled, other };

    TransportError(Reason reason, QNetworkReply::NetworkError code, QString message)
        : OrbrinException(std::move(message)), m_reason(reason), m_code(code)
    {
    }

    static TransportError fromReply(QNetworkReply::NetworkError code, const QString& message);

    Reason reason() const noexcept { return m_reason; }
    QNetworkReply::NetworkError code() const noexcept { return m_code; }
    // The reasons that mean the network could not be reached.
    bool isOffline() const noexcept
    {
        return m_reason != Reason::cancelled && m_reason != Reason::other;
    }

private:
    Reason m_reason;
    QNetworkReply::NetworkError m_code;
};
