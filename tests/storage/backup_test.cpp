/*
 * Exercises backing up a live SQLite database and restoring it, from both the file side and the
 * record side. A test makes a copy with backup_database, usually alters that copy through a raw
 * SQLite connection, then hands it to restore_database and compares the result with what the live
 * database held before. Both calls report trouble as text, so an empty string means success. The
 * comparisons work on raw bytes, on schema object names, on file modes and on records read through
 * veritabani, and the fixed clock passed to each restore makes the names of set-aside files
 * predictable.
 */
#include "app_driver.h"
#include "storage/backup.h"
#include "test_record.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

// Appears in file names as 20250314-143005, which the tests below spell out, so a change here must
// be made there too.
const QDateTime kNow(QDate(2025, 3, 14), QTime(14, 30, 5));

QString kTemplate() {
    return test_assets_folder() + u"/manager.db"_s;
}

// A file that cannot be opened gives an empty array, just as an empty file does.
QByteArray bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs on a connection of its own, closed before returning, and accepts several statements
// separated by semicolons. sqlite3_open creates a missing file, which is how empty.db comes into
// being below. ASSERT_EQ needs a void function and leaves only this helper, not the calling test.
void exec(const QString& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// veritabani is given a folder, not a file, so a copy under another name must first be placed in a
// folder of its own as manager.db.
std::vector<hizmetTablosu> records_of(const QString& folder) {
    RecordingLog log;
    veritabani db(folder, log, {});
    std::vector<hizmetTablosu> records;
    db.hizmet_oku(records);
    return records;
}

class Backup : public ::testing::Test {
protected:
    // Seeding happens before any test body, so each test begins with kept.com stored and the app
    // not yet started.
    Backup() { app.seed(test_record(1, u"kept.com"_s, u"2026-01-01"_s)); }
    QString file(const QString& name) const { return app.data_folder() + u"/"_s + name; }

    AppDriver app;
};

// The writer gives its Nth record the notification ID N in a second statement of the same
// transaction. With the seeded record at index 0, a copy of four records must therefore hold 1, 2
// and 3 at indexes 1 to 3; any other value there means the copy split a transaction.
TEST_F(Backup, ACopyMadeWhileTheAppWritesIsWholeAndConsistent) {
    std::atomic<bool> stop = false;
    std::atomic<int> written = 0;
    std::thread writer([&] {
        RecordingLog log;
        const QString folder = app.data_folder();
        // Opened inside the thread, so this connection is not shared with the thread that makes
        // the copies.
        veritabani db(folder, log, {});
        // Each record is written with a second statement, so a copy could catch one half-done.
        while (!stop) {
            veritabani::Transaction t(db);
            // Only this thread changes the counter, so reading it and storing it later cannot lose
            // an update.
            const int n = written + 1;
            db.inserthizmet(1, u"w%1.com"_s.arg(n), u"R"_s, u"2020-01-01"_s, u"2026-01-01"_s, 1, 0, 0, 0, 0,
                            0, 0, 0, 0, 0);
            db.update_notification1ID(db.soneklenenID_bul(), n);
            t.commit();
            // Raised only after the commit, so the counter never promises a record that a copy
            // could rightly lack.
            written = n;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    for (int i = 0; i < 8; ++i) {
        const QString target = file(u"copy%1.db"_s.arg(i));
        // Read before the copy starts, which makes it a lower bound: if 3 records were committed
        // by now, the copy must hold at least those 3 and the seeded one. It may hold more, since
        // the writer goes on during the copy.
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
    // Must come before join, or the writer would loop forever. The flag is looked at between
    // records, so a transaction under way is still finished.
    stop = true;
    writer.join();
    // Without a single write, the check of the second statements would have had nothing to look
    // at.
    EXPECT_GT(written, 0);
}

// Covers a target folder that does not exist, a target that is the source itself, and a source
// that is absent. Neither the copy nor its .part file may appear, since a leftover could be taken
// for a usable backup.
TEST_F(Backup, FailuresLeaveNoFileBehind) {
    EXPECT_NE(backup::backup_database(app.database_path(), file(u"no/such/folder/copy.db"_s)), QString());
    EXPECT_FALSE(QFile::exists(file(u"no/such/folder/copy.db.part"_s)));
    EXPECT_NE(backup::backup_database(app.database_path(), app.database_path()), QString());
    EXPECT_NE(backup::backup_database(file(u"absent.db"_s), file(u"copy.db"_s)), QString());
    EXPECT_FALSE(QFile::exists(file(u"copy.db"_s)));
}

TEST_F(Backup, RestoreRefusesWhatIsNotAVadeDatabaseAndReplacesNothing) {
    // The three database variants below start from this good copy and differ from it in one table
    // or column, so the refusal can only come from that difference.
    ASSERT_EQ(backup::backup_database(app.database_path(), file(u"good.db"_s)), QString());
    QFile::copy(file(u"good.db"_s), file(u"no_records.db"_s));
    exec(file(u"no_records.db"_s), "DROP TABLE hizmetler");
    QFile::copy(file(u"good.db"_s), file(u"other_columns.db"_s));
    exec(file(u"other_columns.db"_s), "ALTER TABLE hizmetler RENAME COLUMN bittarih TO expiry");
    QFile::copy(file(u"good.db"_s), file(u"no_settings.db"_s));
    exec(file(u"no_settings.db"_s), "DROP TABLE ayar");
    // A sound SQLite file without any of the expected tables, to be told apart from a file that is
    // no database at all.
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
    // The first 4096 bytes are left as they were, so the file still begins like a SQLite database
    // and the damage shows only further in.
    QFile broken(file(u"damaged.db"_s));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write(damaged);
    broken.close();

    // Taken after the backup and before the first restore attempt, so the comparison after the
    // loop covers all the refusals together.
    const QByteArray before = bytes(app.database_path());
    using backup::RestoreFailure;
    // The kind of failure matters as much as the refusal: a readable database with the wrong
    // tables, a file that is not a sound database, a missing file and the live database named as
    // its own source are each told apart.
    const std::pair<QString, RestoreFailure> refused[] = {
        {u"no_records.db"_s, RestoreFailure::NotVade},  {u"other_columns.db"_s, RestoreFailure::NotVade},
        {u"no_settings.db"_s, RestoreFailure::NotVade}, {u"empty.db"_s, RestoreFailure::NotVade},
        {u"notes.txt"_s, RestoreFailure::NotADatabase}, {u"damaged.db"_s, RestoreFailure::NotADatabase},
        {u"absent.db"_s, RestoreFailure::Unreadable},   {u"manager.db"_s, RestoreFailure::InUse},
    };
    for (const auto& [name, failure] : refused) {
        const backup::Restored r =
            backup::restore_database(file(name), app.database_path(), kTemplate(), kNow);
        EXPECT_FALSE(r.error.isEmpty()) << name.toStdString();
        EXPECT_EQ(r.failure, failure) << name.toStdString() << ": " << r.error.toStdString();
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

    // Started only after the backup was made and altered, so the live database can gain a record
    // that the backup lacks.
    app.start();
    app.frames(2);
    // The same connection stays open across the restore; the test never reopens it.
    veritabani& open = app.context().db;
    std::vector<hizmetTablosu> records;
    open.hizmet_oku(records);
    open.inserthizmet(1, u"after-backup.com"_s, u"R"_s, u"2020-01-01"_s, u"2026-01-01"_s, 1, 0, 0, 0, 0, 0, 0,
                      0, 0, 0);
    // The second read gives 2 records, not 3, because hizmet_oku replaces what the vector held.
    open.hizmet_oku(records);
    ASSERT_EQ(records.size(), 2u);

    const backup::Restored r =
        backup::restore_database(file(u"saved.db"_s), app.database_path(), kTemplate(), kNow);
    ASSERT_EQ(r.error, QString());
    // Built from the database path and kNow: 14 March 2025, 14:30:05 becomes 20250314-143005.
    EXPECT_EQ(r.kept, app.database_path() + u".before-restore-20250314-143005"_s);
    EXPECT_EQ(backup::check_vade_database(r.kept), QString());

    // Both the old and the restored database hold two records, so the count alone would not show
    // which one is read; the second name does.
    open.hizmet_oku(records);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].domain, u"kept.com"_s);
    EXPECT_EQ(records[1].domain, u"restored.com"_s);
    EXPECT_TRUE(open.inserthizmet(1, u"next.com"_s, u"R"_s, u"2020-01-01"_s, u"2026-01-01"_s, 1, 0, 0, 0, 0,
                                  0, 0, 0, 0, 0))
        << "the app's connection goes on writing to the restored database";

    // The kept file is copied, not moved, under the name records_of needs. Its second record,
    // added after the backup, exists nowhere else once the restore is done.
    const QString kept_folder = app.data_folder() + u"/kept"_s;
    ASSERT_TRUE(QDir().mkpath(kept_folder));
    ASSERT_TRUE(QFile::copy(r.kept, kept_folder + u"/manager.db"_s));
    const std::vector<hizmetTablosu> old = records_of(kept_folder);
    ASSERT_EQ(old.size(), 2u);
    EXPECT_EQ(old[1].domain, u"after-backup.com"_s);
}

} // namespace

namespace {

// The names of every schema object of a database file, "type name", sorted.
QStringList objects(const QString& path) {
    // Opened read-only so that a wrong path yields an empty list and does not create a database.
    // sqlite3_close is called on failure too, since a failed open may still hand back a handle.
    sqlite3* db = nullptr;
    QStringList names;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        // The filter leaves out SQLite's internal objects, such as automatic indexes. If preparing
        // fails, the statement stays null, the first step returns no row and the list stays empty.
        sqlite3_prepare_v2(db, "SELECT type || ' ' || name FROM sqlite_master WHERE name NOT LIKE 'sqlite_%'",
                           -1, &s, nullptr);
        while (sqlite3_step(s) == SQLITE_ROW)
            names.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))));
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    // Makes two lists comparable whatever order the objects were created in.
    names.sort();
    return names;
}

// The mask drops the file type and keeps the permission bits: 0100600 becomes 0600. A missing file
// gives 0, so it cannot pass for a private one.
unsigned mode_of(const QString& path) {
    // The word struct is needed because stat is also the name of a function.
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 0777 : 0;
}

const QByteArray kKey = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";

// Replaces any earlier content. The file is closed when f goes out of scope, so the bytes are
// written out by the time the caller goes on.
void write(const QString& path, const QByteArray& content) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

} // namespace

// What a crafted backup brings besides its values never reaches the data folder: a trigger that
// would delete every record at the next insert, a view, a table of its own.
TEST_F(Backup, ACraftedBackupBringsOnlyItsValues) {
    const QStringList own = objects(app.database_path());
    ASSERT_EQ(backup::backup_database(app.database_path(), file(u"crafted.db"_s)), QString());
    // The record is inserted before the trigger is created; in the other order the trigger would
    // already empty the crafted backup itself.
    exec(file(u"crafted.db"_s),
         "INSERT INTO hizmetler (domain, bittarih) VALUES ('second.com', '2027-01-01');"
         "CREATE TRIGGER wipe AFTER INSERT ON hizmetler BEGIN DELETE FROM hizmetler; END;"
         "CREATE VIEW everything AS SELECT * FROM hizmetler;"
         "CREATE TABLE extra (x); INSERT INTO extra VALUES (1);");

    const backup::Restored r =
        backup::restore_database(file(u"crafted.db"_s), app.database_path(), kTemplate(), kNow);
    ASSERT_EQ(r.error, QString());
    EXPECT_EQ(objects(app.database_path()), own);
    EXPECT_FALSE(QFile::exists(app.database_path() + u".restoring"_s));

    app.start();
    app.frames(2);
    // This insert is what would set the trigger off. Had it come along, the list below would be
    // empty instead of holding three names.
    ASSERT_TRUE(app.context().db.inserthizmet(1, u"new.com"_s, u"R"_s, u"2020-01-01"_s, u"2026-01-01"_s, 1, 0,
                                              0, 0, 0, 0, 0, 0, 0, 0));
    QStringList names;
    for (const hizmetTablosu& k : app.stored())
        names.append(k.domain);
    EXPECT_EQ(names, (QStringList{u"kept.com"_s, u"second.com"_s, u"new.com"_s}));
}

// Each value is checked before anything is replaced; the refusal names what was wrong.
TEST_F(Backup, ValuesOutOfRangeAreRefusedAndReplaceNothing) {
    // The statement in sql spoils one value of a good copy, and says is a fragment the error text
    // must contain.
    struct Case {
        const char* what;
        const char* sql;
        const char* says;
    };
    // Rows for the other tables take their ID from the seeded record, so they belong to a record
    // the backup holds and only the named value is wrong. For the duplicate, CREATE TABLE AS
    // copies rows without the primary key, and UNION ALL then turns the one record into two with
    // the same ID.
    const Case cases[] = {
        {"language", "UPDATE ayar SET dil = 999999", "999999"},
        {"negative ID", "UPDATE hizmetler SET ID = -4", "-4 is out of range"},
        {"kind", "UPDATE hizmetler SET hizmettur = 7", "hizmettur"},
        {"reminder flag", "UPDATE hizmetler SET notification2Var = 2", "notification2Var"},
        {"identifier as text", "UPDATE hizmetler SET notification1ID = 'x'", "not a whole number"},
        {"date", "UPDATE hizmetler SET bittarih = '<script>'", "not a date"},
        {"name with a line break", "UPDATE hizmetler SET domain = 'a.com' || char(10) || 'b'", "control"},
        {"empty name", "UPDATE hizmetler SET domain = '   '", "empty"},
        {"name as a blob", "UPDATE hizmetler SET domain = x'00ff'", "not a text"},
        {"duplicate ID",
         "CREATE TABLE h2 AS SELECT * FROM hizmetler; DROP TABLE hizmetler; "
         "CREATE TABLE hizmetler AS SELECT * FROM h2 UNION ALL SELECT * FROM h2; DROP TABLE h2",
         "appears twice"},
        {"owner key",
         "CREATE TABLE sahip_anahtari (anahtar TEXT); INSERT INTO sahip_anahtari VALUES ('short')",
         "owner key"},
        {"history time",
         "INSERT INTO gecmis (ID, domain, zaman, tur) SELECT ID, domain, -5, 'registrar' FROM hizmetler",
         "-5 is out of range"},
        {"history kind",
         "INSERT INTO gecmis (ID, domain, zaman, tur) SELECT ID, domain, 5, '' FROM hizmetler", "empty"},
        {"certificate port",
         "INSERT INTO sertifikalar (ID, domain, host, port) SELECT ID, domain, domain, 70000 FROM hizmetler",
         "70000 is out of range"},
        {"certificate switch",
         "INSERT INTO sertifika_hatirlatma (ID, domain, acik) SELECT ID, domain, 5 FROM hizmetler",
         "5 is out of range"},
        {"name servers as a number",
         "INSERT INTO yenileme (ID, isimsunuculari) SELECT ID, x'00ff' FROM hizmetler", "not a text"},
    };
    ASSERT_EQ(backup::backup_database(app.database_path(), file(u"good.db"_s)), QString());
    const QByteArray before = bytes(app.database_path());
    for (const Case& c : cases) {
        const QString crafted = file(u"crafted.db"_s);
        // QFile::copy does not overwrite, so the previous case's file has to go first. On the
        // first pass there is nothing to remove, and the result is ignored.
        QFile::remove(crafted);
        ASSERT_TRUE(QFile::copy(file(u"good.db"_s), crafted));
        exec(crafted, c.sql);
        const backup::Restored r = backup::restore_database(crafted, app.database_path(), kTemplate(), kNow);
        EXPECT_TRUE(r.error.contains(QString::fromUtf8(c.says))) << c.what << ": " << r.error.toStdString();
        EXPECT_EQ(r.failure, backup::RestoreFailure::RefusedValue) << c.what;
        EXPECT_TRUE(r.kept.isEmpty()) << c.what;
    }
    EXPECT_EQ(bytes(app.database_path()), before);
    EXPECT_EQ(QDir(app.data_folder()).entryList({u"*before-restore*"_s, u"*.restoring"_s}), QStringList());
}

// What the registry said last, the history of its changes and the web certificates go with the
// records; what belongs to a record the backup does not hold stays behind.
TEST_F(Backup, TheRegistryStateAndHistoryTravelWithTheRecords) {
    RecordingLog log;
    const QString folder = app.data_folder();
    veritabani db(folder, log, {});
    std::vector<hizmetTablosu> records;
    db.hizmet_oku(records);
    const int id = records.front().ID;
    YenilemeDurumu d;
    d.ID = id;
    d.dogrulandi = 1'700'000'000;
    d.kayitci = u"Reg"_s;
    d.isimsunuculari = u"ns1.kept.net\nns2.kept.net"_s;
    d.dnssec = u"signed"_s;
    d.kayit_bitis = u"2026-01-01"_s;
    ASSERT_TRUE(db.yenileme_yaz(d));
    const GecmisKaydi change{0,
                             id,
                             u"kept.com"_s,
                             1'700'000'000,
                             u"nameservers"_s,
                             u"a.kept.net"_s,
                             u"ns1.kept.net\nns2.kept.net"_s};
    ASSERT_TRUE(db.gecmis_yaz(change));
    // Only one record is seeded, so an ID 50 higher belongs to none, and this entry must not come
    // through the restore.
    ASSERT_TRUE(db.gecmis_yaz({0, id + 50, u"gone.com"_s, 1'700'000'000, u"registrar"_s, u"A"_s, u"B"_s}));
    SertifikaKaydi certificate;
    certificate.ID = id;
    certificate.domain = u"kept.com"_s;
    certificate.host = u"mail.kept.com"_s;
    certificate.port = 465;
    certificate.ek = true;
    certificate.denendi = 1'700'000'000;
    certificate.sonuc = SertifikaKaydi::Sunuldu;
    certificate.bitis = 1'800'000'000;
    certificate.veren = u"Test CA"_s;
    certificate.adlar = u"mail.kept.com\nkept.com"_s;
    certificate.guvenilir = certificate.ad_uyuyor = true;
    ASSERT_TRUE(db.sertifika_yaz(certificate));
    // Differs from the certificate above in its ID alone, so its absence after the restore can
    // only be due to the missing record.
    SertifikaKaydi orphan = certificate;
    orphan.ID = id + 50;
    ASSERT_TRUE(db.sertifika_yaz(orphan));
    ASSERT_TRUE(db.sertifika_hatirlatma_yaz({id, u"kept.com"_s, false}));
    ASSERT_EQ(backup::backup_database(app.database_path(), file(u"saved.db"_s)), QString());
    // Emptied after the backup, so whatever is read back below can only have come from it.
    exec(app.database_path(), "DELETE FROM gecmis; DELETE FROM yenileme; DELETE FROM sertifikalar; DELETE "
                              "FROM sertifika_hatirlatma;");

    ASSERT_EQ(backup::restore_database(file(u"saved.db"_s), app.database_path(), kTemplate(), kNow).error,
              QString());
    veritabani restored(folder, log, {});
    EXPECT_EQ(restored.yenileme_oku(), std::vector<YenilemeDurumu>{d});
    const std::vector<GecmisKaydi> history = restored.gecmis_oku(id, u"kept.com"_s, 10);
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0].yeni, change.yeni);
    EXPECT_TRUE(restored.gecmis_oku(id + 50, u"gone.com"_s, 10).empty());
    EXPECT_EQ(restored.sertifika_oku(), std::vector<SertifikaKaydi>{certificate});
    const auto switches = restored.sertifika_hatirlatma_oku();
    ASSERT_EQ(switches.size(), 1u);
    EXPECT_FALSE(switches.front().acik);
}

// The three restores share one kNow and so one time stamp; the names of the kept files must still
// differ, or a later restore would overwrite an earlier copy.
TEST_F(Backup, EveryRestoreKeepsItsOwnCopyEvenWithinOneSecond) {
    ASSERT_EQ(backup::backup_database(app.database_path(), file(u"saved.db"_s)), QString());
    QStringList kept;
    for (int i = 0; i < 3; ++i) {
        const backup::Restored r =
            backup::restore_database(file(u"saved.db"_s), app.database_path(), kTemplate(), kNow);
        ASSERT_EQ(r.error, QString());
        kept.append(r.kept);
        EXPECT_EQ(mode_of(r.kept), 0600u);
    }
    kept.removeDuplicates();
    EXPECT_EQ(kept.size(), 3);
}

TEST_F(Backup, ADamagedDatabaseIsNotBackedUp) {
    const QString folder = app.data_folder() + u"/damaged"_s;
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_EQ(backup::backup_database(app.database_path(), folder + u"/manager.db"_s), QString());
    // Takes the file out of write-ahead logging if it was in that mode, so all content lies in the
    // one file and no separate log can supply intact pages over the damage.
    exec(folder + u"/manager.db"_s, "PRAGMA journal_mode = DELETE");
    QByteArray damaged = bytes(folder + u"/manager.db"_s);
    for (qsizetype page = 4096; page < damaged.size(); page += 4096)
        damaged.replace(page, 16, QByteArray(16, '\x5a'));
    write(folder + u"/manager.db"_s, damaged);

    const QString error = backup::backup_database(folder + u"/manager.db"_s, file(u"copy.db"_s));
    // The text is checked so that a refusal for another reason, such as a wrong path, does not
    // pass for the detection of damage.
    EXPECT_TRUE(error.contains(u"integrity"_s)) << error.toStdString();
    EXPECT_FALSE(QFile::exists(file(u"copy.db"_s)));
    EXPECT_FALSE(QFile::exists(file(u"copy.db.part"_s)));
}

// The owner key goes with the backup, privately, and comes back with the records on another machine;
// a different key found there is kept aside, not lost.
TEST_F(Backup, TheOwnerKeyTravelsWithTheBackup) {
    // Written with a line break at the end, while the restored file is expected to hold the 64
    // characters alone.
    write(file(u"owner.key"_s), kKey + "\n");
    ASSERT_EQ(backup::backup_database(app.database_path(), file(u"saved.db"_s)), QString());
    EXPECT_EQ(mode_of(file(u"saved.db"_s)), 0600u);

    QTemporaryDir other;
    // Nothing exists under this name yet, so the first restore also covers a folder without a
    // database or a key.
    const QString elsewhere = other.path() + u"/manager.db"_s;
    ASSERT_EQ(backup::restore_database(file(u"saved.db"_s), elsewhere, kTemplate(), kNow).error, QString());
    EXPECT_EQ(bytes(other.path() + u"/owner.key"_s), kKey);
    EXPECT_EQ(mode_of(other.path() + u"/owner.key"_s), 0600u);
    EXPECT_EQ(mode_of(elsewhere), 0600u);
    // Inside the backup the key sits in a table of this name; it must end up in owner.key and
    // leave no such table in the restored database.
    EXPECT_FALSE(objects(elsewhere).join(u' ').contains(u"sahip_anahtari"_s)) << "the key is not a record";

    // As long as kKey but different, so the second restore meets a key that conflicts with the one
    // in the backup.
    const QByteArray theirs = QByteArray(64, 'e');
    write(other.path() + u"/owner.key"_s, theirs);
    ASSERT_EQ(backup::restore_database(file(u"saved.db"_s), elsewhere, kTemplate(), kNow).error, QString());
    EXPECT_EQ(bytes(other.path() + u"/owner.key"_s), kKey);
    EXPECT_EQ(bytes(other.path() + u"/owner.key.before-restore-20250314-143005"_s), theirs);
}
