/*
 * Translates Qt's network error codes into the smaller set of reasons that isOffline() judges,
 * keeping the original code beside the reason.
 */
#include "OrbrinCore/API/TransportError.h"

TransportError TransportError::fromReply(QNetworkReply::NetworkError code, const QString& message)
{
    // Codes without a case below keep this value, and isOffline() is then false.
    Reason reason = Reason::other;
    switch (code) {
    case QNetworkReply::HostNotFoundError: reason = Reason::cannotFindHost; break;
    case QNetworkReply::ConnectionRefusedError: reason = Reason::cannotConnect; break;
    case QNetworkReply::TimeoutError: reason = Reason::timedOut; break;
    case QNetworkReply::RemoteHostClosedError: reason = Reason::connectionLost; break;
    // These three codes share one reason; code() still tells them apart.
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::UnknownNetworkError: reason = Reason::notConnected; break;
    case QNetworkReply::OperationCanceledError: reason = Reason::cancelled; break;
    default: break;
    }
    return TransportError(reason, code, message);
}
