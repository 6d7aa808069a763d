#pragma once

#include "OrbrinCore/Records/Account.h"
#include "OrbrinCore/Records/Organization.h"

#include <QObject>

#include <memory>

class Backend;

// What the sidebars know of the session: the backend, the account and the
// organisation the person works in.
struct SidebarWorkplace {
    std::shared_ptr<Backend> backend;
    Account account;
    Organization organization;
    // Whether the campaigns module is open to the person here.
    bool campaignsAvailable = false;
};

// The app-wide change counter: writes bump it so that pages and sidebars reload.
class SidebarChanges : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    int version() const { return m_version; }
    void bump()
    {
        ++m_version;
        emit changed();
    }

signals:
    void changed();

private:
    int m_version = 0;
};
