#pragma once

#include "OrbrinCore/Records/Account.h"
#include "OrbrinCore/Records/Organization.h"

#include <QList>

#include <memory>

class Backend;

// The signed-in session as page models receive it: the backend, the account
// and the organisation chosen for the session.
struct Workplace {
    std::shared_ptr<Backend> backend;
    Account account;
    Organization org;

    // The spaces of the organisation and its child organisations that are not
    // archived, in the account's order.
    QList<Space> activeSpaces() const;
};
