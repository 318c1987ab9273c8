#pragma once

#include <QString>
#include <optional>

// Where the mail password and the hook token are kept: the desktop's keyring, else a file that only
// the user can read. Names are "mail.password" and "hook.token".
namespace channels {

class SecretStore {
public:
    virtual ~SecretStore() = default;
    // The secret; empty when none is kept; nothing (with `error`) when the store cannot be asked.
    virtual std::optional<QString> read(const QString& name, QString& error) = 0;
    // Keeps `value` (an empty one removes the secret); false with `error` when it cannot.
    virtual bool write(const QString& name, const QString& value, QString& error) = 0;
};

// The fallback: "channel-secrets" in the data folder, 0600, written whole each time.
class SecretFile : public SecretStore {
public:
    static constexpr const char* kFileName = "channel-secrets";
    explicit SecretFile(QString folder) : folder_(std::move(folder)) {}
    std::optional<QString> read(const QString& name, QString& error) override;
    bool write(const QString& name, const QString& value, QString& error) override;

private:
    QString folder_;
};

// The keyring when one answers, else the file. A secret written to the keyring is taken out of the
// file, so that no stale copy stays readable after a keyring came back.
class SecretVault {
public:
    enum class Kept { Keyring, File, Nowhere };
    // `keyring` may be null (no keyring on this device).
    SecretVault(SecretStore* keyring, const QString& folder) : keyring_(keyring), file_(folder) {}
    QString read(const QString& name, QString& error);
    Kept write(const QString& name, const QString& value, QString& error);

private:
    SecretStore* keyring_;
    SecretFile file_;
};

} // namespace channels
