#pragma once

#include "OrbrinCore/Base/OrbrinException.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>

// Whole-file reads away from the calling thread, for files a person picked.
namespace FileRead {

class Error : public OrbrinException {
public:
    using OrbrinException::OrbrinException;
};

// The file's bytes; fails with FileRead::Error (missing file, no permission).
// The read runs on the shared thread pool; the caller is suspended, not
// blocked, and cancelling the caller does not stop the read.
QCoro::Task<QByteArray> data(QString path);

} // namespace FileRead
