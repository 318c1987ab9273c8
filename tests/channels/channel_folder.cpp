/*
 * Builds a throwaway data folder in a temporary directory, and the settings that point the
 * channels at the tests' local receivers. A record goes straight into manager.db through SQLite,
 * while a reminder goes through ReminderStore into reminders.db. The two meet only in the reminder
 * identifier, so a test passes the same number to both calls. The settings builders and the
 * message texts are static and use no folder.
 */
#include "channel_folder.h"

#include "desktop/reminder_store.h"
#include "desktop/reminder_time.h"
#include "fakes.h"
#include "shell/localizations.h"

#include <QFile>
#include <sqlite3.h>
#include <stdexcept>

using namespace Qt::StringLiterals;

ChannelFolder::ChannelFolder() {
    if (!QFile::copy(QStringLiteral(VADE_TEST_ASSETS_DIR) + u"/manager.db"_s, dir_.filePath(u"manager.db"_s)))
        throw std::runtime_error("no template manager.db");
    // QFile::copy takes over the template's permissions, so a read-only asset would give a
    // database that add_record could not write to.
    QFile::setPermissions(dir_.filePath(u"manager.db"_s), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    ReminderStore store(dir_.path()); // the scheduler makes reminders.db
}

void ChannelFolder::add_record(int ID, int hizmettur, const QString& name, const QString& expiry,
                               int reminder_id) {
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(dir_.filePath(u"manager.db"_s)).constData(), &db);
    // Each arg() fills the lowest markers left, so the calls follow the order of the columns.
    const QByteArray sql = u"INSERT INTO hizmetler(ID, hizmettur, domain, bittarih, notification1ID, "
                           u"notification1Var) VALUES(%1, %2, '%3', '%4', %5, 1)"_s.arg(ID)
                               .arg(hizmettur)
                               .arg(name, expiry)
                               .arg(reminder_id)
                               .toUtf8();
    const int rc = sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
    // Closed before the result is looked at, so that a failed insert throws without leaving the
    // database open.
    sqlite3_close(db);
    if (rc != SQLITE_OK)
        throw std::runtime_error("record not added");
}

void ChannelFolder::add_reminder(int id, const QDateTime& fire, const QString& title, const QString& text) {
    ReminderStore(dir_.path()).put({id, reminder_time::wall_key(fire), title, text, u"channel_id"_s, false});
}

channels::ChannelSettings ChannelFolder::mail_to(const MailReceiver& receiver,
                                                 const TestCertificate& certificate,
                                                 channels::MailSecurity security) {
    channels::ChannelSettings s;
    // Filled by position: the last two values are the CA file and the timeout in seconds.
    s.mail = {true,      u"localhost"_s,         receiver.port,           security,
              kTestUser, u"vade@example.test"_s, u"owner@example.test"_s, certificate.cert,
              3};
    return s;
}

channels::ChannelSettings ChannelFolder::hook_to(const HookReceiver& receiver,
                                                 const TestCertificate& certificate) {
    channels::ChannelSettings s;
    s.hook = {true,
              u"https://localhost:%1/hook"_s.arg(receiver.port),
              channels::HookFormat::Json,
              u"Authorization"_s,
              certificate.cert,
              3};
    return s;
}

channels::MessageTexts ChannelFolder::english(QDate today) {
    // Both are static, so the lambda below needs no capture and stays valid after this function
    // has returned.
    static RecordingLog log;
    static Localizations texts(QStringLiteral(VADE_TEST_ASSETS_DIR) + u"/lang"_s, log);
    return channels::MessageTexts(
        1, [](int n) { return texts.language(1, n); }, today);
}
