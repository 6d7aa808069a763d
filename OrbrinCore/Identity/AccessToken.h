#pragma once

#include <QString>

#include <optional>

// One reading of the backend's access token, a JSON Web Token.
namespace AccessToken {

// The "session_id" text of the token's payload; none when unreadable.
std::optional<QString> sessionId(const QString& token);

} // namespace AccessToken
