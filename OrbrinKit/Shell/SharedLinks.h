#pragma once

#include <QObject>
#include <QString>

#include <optional>

// The invitation token of an opened invitation link; the invitation
// handling acts on it.
class InvitationLinks final : public QObject {
    Q_OBJECT

public:
    static InvitationLinks& shared();

    const std::optional<QString>& token() const { return m_token; }
    void setToken(std::optional<QString> token);

signals:
    void changed();

private:
    std::optional<QString> m_token;
};

// A CRM record handed between pages; cleared when the organisation changes.
class CRMHandoff final : public QObject {
    Q_OBJECT

public:
    static CRMHandoff& shared();

    std::optional<QString> deal;
    std::optional<QString> company;
    std::optional<QString> contact;

    void clear();

signals:
    void changed();
};
