#pragma once

#include "OrbrinCore/Settings/OrgSettingsAccess.h"

#include <QObject>

// What the organisation settings window shows: the pane asked for and a
// counter that grows with every request, so that asking again for the pane
// already shown still reaches the window. Main thread.

class OrgSettingsRequest final : public QObject {
    Q_OBJECT

public:
    static OrgSettingsRequest& shared();

    OrgSettingsSection pane() const { return m_pane; }
    qint64 version() const { return m_version; }
    void setPane(OrgSettingsSection pane);
    void setVersion(qint64 version);
    // Asks for a pane: sets it and counts the request.
    void request(OrgSettingsSection pane);

signals:
    void changed();

private:
    OrgSettingsRequest() = default;
    OrgSettingsSection m_pane = OrgSettingsSection::organization;
    qint64 m_version = 0;
};
