#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <optional>

namespace Supabase {

// Where the auth client keeps its signed-in session: an opaque block of bytes
// under a key of the client's choosing. Each operation may fail by throwing.
class SessionStorage {
public:
    virtual ~SessionStorage() = default;

    virtual QCoro::Task<> store(QString key, QByteArray value) = 0;
    virtual QCoro::Task<std::optional<QByteArray>> retrieve(QString key) = 0;
    virtual QCoro::Task<> remove(QString key) = 0;
};

} // namespace Supabase
