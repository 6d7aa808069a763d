#pragma once

#include "OrbrinCore/Base/OrbrinException.h"

#include <QtGlobal>

// A keychain call of the session store failed with `status`. The error has
// no text of its own: callers look at the code.
class KeychainError : public OrbrinException {
public:
    explicit KeychainError(qint32 status_) :
        OrbrinException(QStringLiteral("KeychainError(%1)").arg(status_)), status(status_) { }

    qint32 status;
};
