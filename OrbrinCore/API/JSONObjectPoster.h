#pragma once

#include "OrbrinCore/JSON/JSONValue.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <optional>

// Posting a JSON object to the own API: the part of the API client that the
// repositories' writes need.
class JSONObjectPoster {
public:
    virtual ~JSONObjectPoster() = default;

    // POSTs the body as JSON to the path under "api/mobile/v1" with the
    // session's bearer token and returns the answer's bytes. `retry` none
    // leaves retries on status 429 to the path's rule. A failure status fails
    // with MobileAPIFailure; transport failures pass unchanged.
    virtual QCoro::Task<QByteArray> postJSON(QString path, JSONValue::Object body, std::optional<bool> retry) = 0;
};
