#pragma once

#include <QString>

#include <optional>

// The kind of device behind a signed-in session, judged from its user agent.
enum class SessionDevice { app, iPhone, iPad, mac, windows, android, linux, unknown };

namespace SessionDevices {
SessionDevice fromUserAgent(const std::optional<QString>& userAgent);
}
