/*
 * Reads a whole file on a pool thread and hands the awaiting coroutine either its bytes or an
 * error text, which data() throws as Error once it has resumed.
 */
#include "OrbrinCore/Base/FileRead.h"

#include <QCoroFuture>
#include <QFile>
#include <QtConcurrent>

#include <variant>

namespace FileRead {

namespace {

using Outcome = std::variant<QByteArray, QString>;

Outcome readWhole(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("Cannot read %1: %2").arg(path, file.errorString());
    QByteArray bytes = file.readAll();
    // readAll() has no way to report an error itself, so a read that broke off shows only here.
    if (file.error() != QFileDevice::NoError)
        return QStringLiteral("Cannot read %1: %2").arg(path, file.errorString());
    return bytes;
}

} // namespace

QCoro::Task<QByteArray> data(QString path)
{
    Outcome outcome = co_await QtConcurrent::run(readWhole, path);
    if (auto* failure = std::get_if<QString>(&outcome))
        throw Error(*failure);
    co_return std::get<QByteArray>(std::move(outcome));
}

} // namespace FileRead
