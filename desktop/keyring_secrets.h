#pragma once

#include "channels/secret_store.h"

// The desktop's keyring (the Secret Service or KWallet, through QtKeychain), under the service name
// "vade" and the data folder, so that two data folders keep their own secrets. Each call waits for
// the keyring a bounded time; it runs where an event loop may turn (a worker thread or a command).
class KeyringSecrets : public channels::SecretStore {
public:
    static constexpr int kWaitMs = 5000;
    explicit KeyringSecrets(const QString& data_folder);
    std::optional<QString> read(const QString& name, QString& error) override;
    bool write(const QString& name, const QString& value, QString& error) override;

private:
    QString key(const QString& name) const { return folder_ + u'/' + name; }
    QString folder_;
};
