#pragma once

#include "OrbrinCore/Platform/Keychain.h"
#include "SupabaseClient/Auth/SessionStorage.h"

#include <memory>

// The backend client's session store in the user's keychain: one generic
// password per key, with `service` as its service and the key as its account.
// It writes to the data-protection keychain and falls back to the older
// keychain where the process may not use it (on Linux, always). Failures
// throw KeychainError with the failing status; nothing is ever kept outside
// the keychain.
class KeychainSessionStorage final : public Supabase::SessionStorage {
public:
    explicit KeychainSessionStorage(QString service, std::shared_ptr<Keychain> keychain = Keychain::system());

    // The application's store: service "app.orbrin.session".
    static std::shared_ptr<Supabase::SessionStorage> standard();

    const QString& service() const { return m_service; }

    QCoro::Task<> store(QString key, QByteArray value) override;
    QCoro::Task<std::optional<QByteArray>> retrieve(QString key) override;
    QCoro::Task<> remove(QString key) override;

    KeychainQuery query(const QString& key, bool dataProtection) const;
    // Writes one item; an existing item is updated. Answers the status.
    QCoro::Task<qint32> add(QString key, QByteArray value, bool dataProtection);
    // Reads one item.
    QCoro::Task<KeychainCopyResult> copy(QString key, bool dataProtection);

private:
    QString m_service;
    std::shared_ptr<Keychain> m_keychain;
};
