#pragma once

#include "channels/channel_settings.h"
#include "channels/delivery_pass.h"
#include "desktop/reminder_store.h"
#include "receivers.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <array>

// A data folder as the app leaves it: manager.db from the packaged template with the records a test
// adds, and reminders.db with their reminders, as the desktop's scheduler keeps them.
class ChannelFolder {
public:
    ChannelFolder();
    QString path() const { return dir_.path(); }
    // A record whose slot 1 (3 days before) has the reminder identifier `reminder_id`.
    void add_record(int ID, int hizmettur, const QString& name, const QString& expiry, int reminder_id);
    void add_reminder(int id, const QDateTime& fire, const QString& title, const QString& text);

    // Settings of a mail channel to `receiver`, trusting the test certificate, with short waits.
    static channels::ChannelSettings mail_to(const MailReceiver& receiver, const TestCertificate& certificate,
                                             channels::MailSecurity security = channels::MailSecurity::Tls);
    static channels::ChannelSettings hook_to(const HookReceiver& receiver,
                                             const TestCertificate& certificate);

    // The words of the messages in English.
    static channels::MessageTexts english(QDate today);

private:
    QTemporaryDir dir_;
};

// Secrets kept in the folder's file, as on a machine without a keyring.
struct FileSecrets {
    explicit FileSecrets(const QString& folder) : vault(nullptr, folder) {}
    channels::SecretVault vault;
};
