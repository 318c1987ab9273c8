#include "app_driver.h"
#include "storage/backup.h"
#include "test_record.h"

#include <QDir>
#include <QFile>
#include <atomic>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

const QDateTime kNow(QDate(2025, 3, 14), QTime(14, 30, 5));

QByteArray bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void exec(const QString& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

std::vector<hizmetTablosu> records_of(const QString& folder) {
    RecordingLog log;
    veritabani db(folder, log, {});
    std::vector<hizmetTablosu> records;
    db.hizmet_oku(records);
    return records;
}

class Backup : public ::testing::Test {
protected:
    Backup() { app.seed(test_record(1, u"kept.com"_s, u"2026-01-01"_s)); }
    QString file(const QString& name) const { return app.data_folder() + u"/"_s + name; }

    AppDriver app;
};

TEST_F(Backup, ACopyMadeWhileTheAppWritesIsWholeAndConsistent) {
    std::atomic<bool> stop = false;
    std::atomic<int> written = 0;
    std::thread writer([&] {
        RecordingLog log;
        const QString folder = app.data_folder();
        veritabani db(folder, log, {});
        // Each record is written with a second statement, so a copy could catch one half-done.
        while (!stop) {
            veritabani::Transaction t(db);
            const int n = written + 1;
            db.inserthizmet(1, u"w%1.com"_s.arg(n), u"R"_s, u"2020-01-01"_s, u"2026-01-01"_s, 1, 0, 0, 0, 0,
                            0, 0, 0, 0, 0);
            db.update_notification1ID(db.soneklenenID_bul(), n);
            t.commit();
            written = n;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    for (int i = 0; i < 8; ++i) {
        const QString target = file(u"copy%1.db"_s.arg(i));
        const int before = written;
        ASSERT_EQ(backup::backup_database(app.database_path(), target), QString());
        EXPECT_EQ(backup::check_vade_database(target), QString());
        EXPECT_FALSE(QFile::exists(target + u".part"_s));
        QDir copies(app.data_folder());
        const QString folder = app.data_folder() + u"/c%1"_s.arg(i);
        ASSERT_TRUE(copies.mkpath(folder));
        ASSERT_TRUE(QFile::rename(target, folder + u"/manager.db"_s));
        const std::vector<hizmetTablosu> copied = records_of(folder);
        EXPECT_GE(static_cast<int>(copied.size()), before + 1);
        for (std::size_t k = 1; k < copied.size(); ++k)
            EXPECT_EQ(copied[k].notification1ID, static_cast<int>(k)) << "a record without its second write";
    }
    stop = true;
    writer.join();
    EXPECT_GT(written, 0);
}

TEST_F(Backup, FailuresLeaveNoFileBehind) {
    EXPECT_NE(backup::backup_database(app.database_path(), file(u"no/such/folder/copy.db"_s)), QString());
    EXPECT_FALSE(QFile::exists(file(u"no/such/folder/copy.db.part"_s)));
    EXPECT_NE(backup::backup_database(app.database_path(), app.database_path()), QString());
    EXPECT_NE(backup::backup_database(file(u"absent.db"_s), file(u"copy.db"_s)), QString());
    EXPECT_FALSE(QFile::exists(file(u"copy.db"_s)));
}

TEST_F(Backup, RestoreRefusesWhatIsNotAVadeDatabaseAndReplacesNothing) {
    ASSERT_EQ(backup::backup_database(app.database_path(), file(u"good.db"_s)), QString());
    QFile::copy(file(u"good.db"_s), file(u"no_records.db"_s));
    exec(file(u"no_records.db"_s), "DROP TABLE hizmetler");
    QFile::copy(file(u"good.db"_s), file(u"other_columns.db"_s));
    exec(file(u"other_columns.db"_s), "ALTER TABLE hizmetler RENAME COLUMN bittarih TO expiry");
    QFile::copy(file(u"good.db"_s), file(u"no_settings.db"_s));
    exec(file(u"no_settings.db"_s), "DROP TABLE ayar");
    exec(file(u"empty.db"_s), "CREATE TABLE t (x)");
    QFile text(file(u"notes.txt"_s));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("kind,name\r\ndomain,a.com\r\n");
    text.close();
    // A database whose pages were overwritten in the middle.
    QByteArray damaged = bytes(file(u"good.db"_s));
    // Page 2 onwards: the b-tree pages of the tables, their headers overwritten.
    for (qsizetype page = 4096; page < damaged.size(); page += 4096)
        damaged.replace(page, 16, QByteArray(16, '\x5a'));
    QFile broken(file(u"damaged.db"_s));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write(damaged);
    broken.close();

    const QByteArray before = bytes(app.database_path());
    for (const QString& name : {u"no_records.db"_s, u"other_columns.db"_s, u"no_settings.db"_s, u"empty.db"_s,
                                u"notes.txt"_s, u"damaged.db"_s, u"absent.db"_s}) {
        const backup::Restored r = backup::restore_database(file(name), app.database_path(), kNow);
        EXPECT_FALSE(r.error.isEmpty()) << name.toStdString();
        EXPECT_TRUE(r.kept.isEmpty()) << name.toStdString();
    }
    EXPECT_EQ(bytes(app.database_path()), before);
    EXPECT_EQ(QDir(app.data_folder()).entryList({u"*before-restore*"_s}), QStringList());
}

TEST_F(Backup, RestoreKeepsTheOldDatabaseAndAnOpenConnectionReadsTheRestoredRecords) {
    ASSERT_EQ(backup::backup_database(app.database_path(), file(u"saved.db"_s)), QString());
    // A backup made by a later version may hold a table of its own.
    exec(file(u"saved.db"_s), "CREATE TABLE later (x); INSERT INTO hizmetler (domain, bittarih) "
                              "VALUES ('restored.com', '2027-01-01');");

    app.start();
    app.frames(2);
    veritabani& open = app.context().db;
    std::vector<hizmetTablosu> records;
    open.hizmet_oku(records);
    open.inserthizmet(1, u"after-backup.com"_s, u"R"_s, u"2020-01-01"_s, u"2026-01-01"_s, 1, 0, 0, 0, 0, 0, 0,
                      0, 0, 0);
    open.hizmet_oku(records);
    ASSERT_EQ(records.size(), 2u);

    const backup::Restored r = backup::restore_database(file(u"saved.db"_s), app.database_path(), kNow);
    ASSERT_EQ(r.error, QString());
    EXPECT_EQ(r.kept, app.database_path() + u".before-restore-20250314-143005"_s);
    EXPECT_EQ(backup::check_vade_database(r.kept), QString());

    open.hizmet_oku(records);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].domain, u"kept.com"_s);
    EXPECT_EQ(records[1].domain, u"restored.com"_s);
    EXPECT_TRUE(open.inserthizmet(1, u"next.com"_s, u"R"_s, u"2020-01-01"_s, u"2026-01-01"_s, 1, 0, 0, 0, 0,
                                  0, 0, 0, 0, 0))
        << "the app's connection goes on writing to the restored database";

    const QString kept_folder = app.data_folder() + u"/kept"_s;
    ASSERT_TRUE(QDir().mkpath(kept_folder));
    ASSERT_TRUE(QFile::copy(r.kept, kept_folder + u"/manager.db"_s));
    const std::vector<hizmetTablosu> old = records_of(kept_folder);
    ASSERT_EQ(old.size(), 2u);
    EXPECT_EQ(old[1].domain, u"after-backup.com"_s);
}

} // namespace
