#include "app_driver.h"
#include "settings/preferences.h"
#include "settings/settings_lines.h"
#include "shell/exchange_lines.h"
#include "storage/backup.h"
#include "test_record.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <string>

using namespace Qt::StringLiterals;

namespace {

// Today is 2025-03-14 at 14:30. One domain expires on 2025-04-13, its 7-day reminder on.
class Settings : public ::testing::Test {
protected:
    void SetUp() override {
        app.seed_language(1);
        hizmetTablosu r = test_record(1, u"kept.com"_s, u"2025-04-13"_s);
        r.notification2ID = 4242;
        r.notification2Var = 1;
        app.seed(r);
        app.start();
        app.frames(2);
    }
    void open() {
        app.press(u"menu_settings_buton");
        app.frames(1);
    }
    QString alert() {
        return app.shown(u"kullaniciuyaripaneli") ? app.text(u"kullaniciuyaripaneli_mesaj") : QString();
    }
    AppDriver app;
};

TEST_F(Settings, OpensFromTheMenuWithWhatIsSetAndStepsBack) {
    EXPECT_EQ(app.text(u"menu_t10"), u"Settings"_s);
    open();
    EXPECT_TRUE(app.shown(u"settings_panel"));
    EXPECT_EQ(app.text(u"settings_server"), app.context().server_url);
    EXPECT_EQ(app.element(u"settings_reminder_time").options().value(20), u"10:00"_s);
    EXPECT_EQ(app.element(u"settings_reminder_time").selected(), 20);
    EXPECT_TRUE(app.text(u"settings_data_folder").endsWith(QDir(app.data_folder()).dirName()));
    app.press_back();
    app.frames(1);
    EXPECT_FALSE(app.shown(u"settings_panel"));
    EXPECT_TRUE(app.shown(u"temelpanel"));
    EXPECT_FALSE(app.shown(u"cikispaneli"));
    open();
    app.press(u"settings_back");
    app.frames(1);
    EXPECT_FALSE(app.shown(u"settings_panel"));
}

TEST_F(Settings, AServerAddressThatIsNoWebAddressIsRefusedAndNothingIsStored) {
    const QString before = app.context().server_url;
    for (const QString& wrong : {u"ftp://vade.example"_s, u"vade.example"_s, u"https://"_s, u""_s,
                                 u"https://user:secret@vade.example"_s}) {
        open();
        app.element(u"settings_server").set_text(wrong);
        app.element(u"settings_reminder_time").select(29);
        app.press(u"settings_save");
        app.frames(1);
        EXPECT_EQ(alert(), u"The server address must start with http:// or https://."_s)
            << wrong.toStdString();
        EXPECT_EQ(app.context().server_url, before);
        EXPECT_TRUE(Preferences(app.data_folder()).value(Preferences::kServerAddress).isEmpty());
        EXPECT_EQ(Preferences(app.data_folder()).reminder_time(), QTime(10, 0));
        app.press(u"uyaripaneli_kapat");
        app.frames(1);
    }
}

// The new address is where the next request goes, and where the next start sends its own.
TEST_F(Settings, ANewServerAddressTakesTheNextRequest) {
    open();
    app.element(u"settings_server").set_text(u"  https://vade.example:8443/base  "_s);
    app.press(u"settings_save");
    app.frames(1);
    EXPECT_FALSE(app.shown(u"settings_panel"));
    EXPECT_EQ(app.context().server_url, u"https://vade.example:8443/base"_s);
    EXPECT_EQ(Preferences(app.data_folder()).value(Preferences::kServerAddress),
              u"https://vade.example:8443/base"_s);
    // Private like every file of the data folder.
    const QFileDevice::Permissions others =
        QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
    EXPECT_FALSE(QFile::permissions(app.data_folder() + u"/preferences.ini"_s) & others);
    app.press(u"menu_domainmarket_buton");
    app.frames(2);
    ASSERT_FALSE(app.http.requests.empty());
    EXPECT_TRUE(app.http.requests.back().url.startsWith(u"https://vade.example:8443/base"_s));
}

// The reminders held are moved to the new time of day, and a record saved later takes it too.
TEST_F(Settings, ANewReminderTimeMovesTheRemindersHeld) {
    ASSERT_EQ(app.notifications.pending.count(4242), 1u);
    EXPECT_EQ(app.notifications.pending.at(4242).fire_time, QDateTime(QDate(2025, 4, 6), QTime(10, 0)));
    open();
    app.element(u"settings_reminder_time").select(15); // 07:30
    app.press(u"settings_save");
    app.frames(1);
    EXPECT_EQ(Preferences(app.data_folder()).value(Preferences::kReminderTime), u"07:30"_s);
    ASSERT_EQ(app.notifications.pending.count(4242), 1u);
    EXPECT_EQ(app.notifications.pending.at(4242).fire_time, QDateTime(QDate(2025, 4, 6), QTime(7, 30)));
    open();
    EXPECT_EQ(app.element(u"settings_reminder_time").selected(), 15);
}

TEST_F(Settings, ABackupIsASoundCopyAndARestoreBringsItsRecordsBack) {
    const QString copy = app.data_folder() + u"/copy.db"_s;
    app.files.path = copy;
    open();
    app.press(u"settings_backup");
    app.frames(1);
    EXPECT_EQ(alert(), u"The file has been saved."_s);
    EXPECT_TRUE(backup::check_vade_database(copy).isEmpty());
    app.press(u"uyaripaneli_kapat");

    app.context().db.delete_hizmet(app.stored().front().ID);
    app.press(u"yaklasanhizmet_buton");
    app.frames(1);
    ASSERT_EQ(app.row_count(), 0);
    open();
    app.press(u"settings_restore");
    app.frames(1);
    EXPECT_EQ(alert(), u"Your records have been restored from the backup."_s);
    EXPECT_FALSE(app.shown(u"settings_panel"));
    ASSERT_EQ(app.stored().size(), 1u);
    EXPECT_EQ(app.row_count(), 1);
    EXPECT_EQ(app.notifications.pending.count(app.stored().front().notification2ID), 1u)
        << "the restored record's reminder is held again";
}

// A restore that cannot take place says why in the interface language, and changes nothing.
TEST_F(Settings, ARestoreThatFailsSaysWhyAndChangesNothing) {
    const QString folder = app.data_folder();
    auto write = [](const QString& path, const QByteArray& content) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    };
    auto sql = [](const QString& path, const char* statements) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, statements, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    };
    write(folder + u"/notes.db"_s, "no database here");
    sql(folder + u"/other.db"_s, "CREATE TABLE t (x)");
    ASSERT_EQ(backup::backup_database(app.database_path(), folder + u"/bad-value.db"_s), QString());
    sql(folder + u"/bad-value.db"_s, "UPDATE hizmetler SET hizmettur = 9");
    const struct {
        QString file;
        int why; // the line said under "The file could not be read."
    } cases[] = {
        {u"/notes.db"_s, settings_lines::kRestoreNotADatabase},
        {u"/other.db"_s, settings_lines::kRestoreNotVade},
        {u"/bad-value.db"_s, settings_lines::kRestoreRefusedValue},
        {u"/manager.db"_s, settings_lines::kRestoreInUse},
        {u"/absent.db"_s, settings_lines::kRestoreUnreadable},
    };
    for (const int dil : {1, 4}) {
        app.press(u"menu_dil_buton");
        app.element(u"dil").select(dil);
        app.press(u"dilpaneli_kaydetbuton");
        app.frames(2);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.file.toStdString() + " in language " + std::to_string(dil));
            app.files.path = folder + c.file;
            open();
            app.press(u"settings_restore");
            app.frames(1);
            Localizations& lines = app.context().localizations;
            EXPECT_EQ(alert(),
                      lines.language(dil, exchange_lines::kCannotRead) + u'\n' + lines.language(dil, c.why));
            ASSERT_EQ(app.stored().size(), 1u);
            EXPECT_EQ(app.stored().front().domain, u"kept.com"_s);
            app.press(u"uyaripaneli_kapat");
            app.press(u"settings_back");
            app.frames(1);
        }
    }
    EXPECT_EQ(alert(), QString());
}

} // namespace
