/*
 * Runs the database class against a real SQLite file in a temporary folder, copied from the
 * template before each test. The tests write through the class or through a second raw connection,
 * then read back to see what was stored. They cover when records already read may be reused, how
 * lists handed out keep their content, and what refused writes, damaged files and missing files
 * lead to: a log line or a DbError, depending on the call.
 */
#include "app_driver.h"
#include "fakes.h"
#include "refuse_writes.h"
#include "storage/db_error.h"
#include "storage/filemanager.h"
#include "storage/veritabani.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace {

// Members are built in the order declared, so path and log exist before db receives them and
// outlive it. At that point path is still empty; SetUp fills it and copies the file, so db must
// not be used earlier.
class Storage : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        path = folder.path();
        filemanager::RereadFile(u"manager.db"_s, test_assets_folder(), path, log);
    }

    // Stores a record with 10 days left, notifications 1 and 3 switched on, all identifiers 0 and
    // satisdurumu 0; the tests compare against these values. The check is an EXPECT because a
    // gtest ASSERT cannot be used in a function that returns a value.
    int insert(int tur, const QString& name, const QString& registrar = u"Reg"_s) {
        EXPECT_TRUE(db.inserthizmet(tur, name, registrar, u"2024-01-02"_s, u"2026-01-02"_s, 10, 0, 1, 0, 0, 0,
                                    1, 0, 0, 0));
        return db.soneklenenID_bul();
    }

    // Opens a connection of its own for each call, so to db the change looks like one made by
    // another process.
    void exec(const char* sql) {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open((path + u"/manager.db"_s).toUtf8().constData(), &raw), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(raw, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(raw);
    }

    // Copies the records into a fresh vector, so calling it does not keep a list from db alive.
    std::vector<hizmetTablosu> all() {
        std::vector<hizmetTablosu> records;
        db.hizmet_oku(records);
        return records;
    }

    QTemporaryDir folder;
    QString path;
    RecordingLog log;
    int rebuilds = 0;
    veritabani db{path, log, [this] { ++rebuilds; }};
};

// A read may be answered from the records as last read; every kind of write since, on this connection
// or by another process, is seen by the next read all the same.
TEST_F(Storage, EveryReadSeesEveryWriteBeforeIt) {
    const int a = insert(1, u"a.com"_s);
    const int b = insert(2, u"host"_s);
    auto days_of = [this](int id) {
        for (const hizmetTablosu& r : all())
            if (r.ID == id)
                return r.kalangunsayisi;
        // No record has this value, so a lost record cannot pass for one with 0 days.
        return -1;
    };
    // This first read gives db records to keep, so that the writes below have something to make
    // stale.
    ASSERT_EQ(all().size(), 2u);
    db.updatehizmet_kalangunsayisi(a, 3);
    EXPECT_EQ(days_of(a), 3);
    {
        // Never committed, so the end of the scope undoes the 7 and the next read must give 10
        // again.
        veritabani::Transaction undone(db);
        db.updatehizmet_kalangunsayisi(b, 7);
    } // rolled back
    EXPECT_EQ(days_of(b), 10);
    exec("UPDATE hizmetler SET kalangunsayisi = 42 WHERE domain = 'a.com'"); // another connection
    EXPECT_EQ(days_of(a), 42);
    db.updatesatisdurum(a, 1);
    EXPECT_EQ(all()[0].satisdurumu, 1);
    db.delete_hizmet(b);
    EXPECT_EQ(all().size(), 1u);
    insert(1, u"c.com"_s);
    EXPECT_EQ(all().size(), 2u);
    // A write on this connection directly followed by one from outside: the next reads must show
    // both, c.com gone and 5 days on a.com.
    db.updatehizmet_kalangunsayisi(a, 5);
    exec("DELETE FROM hizmetler WHERE domain = 'c.com'");
    EXPECT_EQ(all().size(), 1u);
    EXPECT_EQ(days_of(a), 5);
}

// The evaluation lists the records as read without a copy. What a list holds never changes under
// it: days handed to the day writer, or written on this connection, go into the records as read only
// while no list holds them; else the next read takes the records from the file.
TEST_F(Storage, AListOfTheRecordsKeepsThemAsTheyWereRead) {
    const int a = insert(1, u"a.com"_s);
    insert(2, u"host"_s);
    std::uint64_t reads = db.okumalar();
    {
        const RecordList shown = db.kayitlar();
        EXPECT_EQ(&shown[0], &db.hizmetler()[0]) << "shared, not copied";
        reads = db.okumalar();
        // The entry gives the record, its days before and its days now: 10 becomes 4. As shown
        // holds the records, the 4 cannot go into them, and the file still says 10, so the next
        // read returns 10 and raises the read count by one.
        db.kalan_gunler_verildi({{a, 10, 4}});
        EXPECT_EQ(shown[0].kalangunsayisi, 10);
        EXPECT_EQ(all()[0].kalangunsayisi, 10) << "read again: the writer has stored nothing yet";
        EXPECT_EQ(db.okumalar(), reads + 1);

        // A second list, taken after the new read. The write below stores 3 in the file, yet both
        // lists must go on showing 10.
        const RecordList again = db.kayitlar();
        ASSERT_TRUE(db.updatehizmet_kalangunsayisi(a, 3));
        EXPECT_EQ(again[0].kalangunsayisi, 10);
        EXPECT_EQ(shown[0].kalangunsayisi, 10);
        EXPECT_EQ(all()[0].kalangunsayisi, 3);
        EXPECT_EQ(again.size(), 2u);
    }
    // Held by the database alone, the records as read take the days in place and need no read.
    db.hizmetler();
    // Counted only after the read above, so that any reload caused by the earlier write is not
    // charged to the steps below.
    reads = db.okumalar();
    // The lists went out of scope, so 3 becomes 2 in place although the file still holds 3. The
    // stored 1 then goes in the same way, and the count stays put.
    db.kalan_gunler_verildi({{a, 3, 2}});
    EXPECT_EQ(db.hizmetler()[0].kalangunsayisi, 2);
    ASSERT_TRUE(db.updatehizmet_kalangunsayisi(a, 1));
    EXPECT_EQ(db.hizmetler()[0].kalangunsayisi, 1);
    EXPECT_EQ(db.okumalar(), reads);
}

TEST_F(Storage, TemplateHoldsNoRecordsAndLanguageNotChosen) {
    // Any value other than 100 will do: it shows that the read really set the variable.
    int dil = 7;
    db.ayar_oku(dil);
    EXPECT_EQ(dil, 100);
    EXPECT_TRUE(all().empty());
    EXPECT_EQ(db.soneklenenID_bul(), 0); // fresh connection, nothing inserted yet
}

TEST_F(Storage, TextsRoundTripUnchanged) {
    // Quotes, a semicolon with SQL behind it, letters outside ASCII and outer spaces: each would
    // be damaged if text were pasted into the statement, converted to a narrow encoding or
    // trimmed.
    const QString names[] = {u"O'Brien's \"host\"; DROP TABLE hizmetler;--"_s, u"şirket-ğüıöç.com.tr"_s,
                             u"хостинг.рф"_s, u"  spaces  "_s};
    for (const QString& name : names) {
        const int id = insert(2, name, u"Sağlayıcı 'A'"_s);
        EXPECT_TRUE(db.domain_kayit_kontrol(name));
        const auto records = all();
        auto it = std::find_if(records.begin(), records.end(), [id](auto& r) { return r.ID == id; });
        ASSERT_NE(it, records.end());
        EXPECT_EQ(it->domain, name);
        EXPECT_EQ(it->register_, u"Sağlayıcı 'A'"_s);
        EXPECT_EQ(it->bastarih, u"2024-01-02"_s);
        EXPECT_EQ(it->notification1Var, 1);
        EXPECT_EQ(it->notification3Var, 1);
    }
    // Only the beginning of a stored name, so the lookup must compare whole names.
    EXPECT_FALSE(db.domain_kayit_kontrol(u"O'Brien"_s));
    EXPECT_EQ(all().size(), 4u);
}

TEST_F(Storage, InsertedIdsGrowAndWritesTouchOnlyTheirRow) {
    const int first = insert(1, u"a.com"_s);
    const int second = insert(1, u"b.com"_s);
    EXPECT_GT(second, first);

    db.update_notification3ID(second, 4567);
    db.updatesatisdurum(second, 1);
    db.updatehizmet_kalangunsayisi(first, 0);
    EXPECT_EQ(db.hizmetsayisi(0), 1);

    // This overload takes no name. The last four numbers switch the notifications 1 to 4, so the
    // third goes off while its identifier 4567 stays.
    EXPECT_TRUE(db.updatehizmet(second, u"New Reg"_s, u"2024-02-02"_s, u"2027-02-02"_s, 40, 1, 1, 0, 1));
    auto records = all();
    ASSERT_EQ(records.size(), 2u);
    const hizmetTablosu& b = records[1];
    EXPECT_EQ(b.domain, u"b.com"_s); // the domain form leaves the name
    EXPECT_EQ(b.register_, u"New Reg"_s);
    EXPECT_EQ(b.kalangunsayisi, 40);
    EXPECT_EQ(b.notification3ID, 4567); // identifiers stay as they were
    EXPECT_EQ(b.notification3Var, 0);
    EXPECT_EQ(b.satisdurumu, 1);
    EXPECT_EQ(records[0].satisdurumu, 0);
    EXPECT_EQ(records[0].notification3ID, 0);

    EXPECT_TRUE(
        db.updatehizmet(second, u"renamed-host"_s, u"R"_s, u"2024-02-02"_s, u"2027-02-02"_s, 41, 0, 0, 0, 0));
    EXPECT_EQ(all()[1].domain, u"renamed-host"_s);

    EXPECT_EQ(db.delete_hizmet(first), 0);
    // Deleting an ID that does not exist also returns 0, so the result does not tell whether a row
    // was removed.
    EXPECT_EQ(db.delete_hizmet(9999), 0);
    records = all();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].ID, second);
}

TEST_F(Storage, LanguageSettingReadsTheLastRowAndRebuilds) {
    db.updateayar(3);
    EXPECT_EQ(rebuilds, 1);
    int dil = 0;
    db.ayar_oku(dil);
    EXPECT_EQ(dil, 3);

    // With two rows in the table the later one counts, hence 5.
    exec("INSERT INTO ayar (dil) VALUES (5)");
    db.ayar_oku(dil);
    EXPECT_EQ(dil, 5);
    db.updateayar(2); // every row takes the value
    // The row that remains is the one added above; reading 2 from it shows that the update reached
    // more than the first row.
    exec("DELETE FROM ayar WHERE rowid = 1");
    db.ayar_oku(dil);
    EXPECT_EQ(dil, 2);

    exec("DELETE FROM ayar");
    dil = 4;
    db.ayar_oku(dil);
    EXPECT_EQ(dil, 4); // no row: unchanged
}

TEST_F(Storage, ConnectionReopensAfterClose) {
    insert(1, u"a.com"_s);
    db.closeDB();
    EXPECT_FALSE(db.is_open());
    EXPECT_EQ(all().size(), 1u);
    EXPECT_TRUE(db.is_open());
}

TEST_F(Storage, FailedWritesLogAndChangeNothing) {
    const int id = insert(1, u"a.com"_s);
    // Closed first, so that the writes below meet the changed file through a new connection.
    db.closeDB();
    refuse_writes(path + u"/manager.db"_s);

    log.errors.clear();
    EXPECT_FALSE(db.inserthizmet(1, u"b.com"_s, u"R"_s, u"2024-01-01"_s, u"2025-01-01"_s, 1, 0, 0, 0, 0, 0, 0,
                                 0, 0, 0));
    EXPECT_FALSE(db.updatehizmet(id, u"R2"_s, u"2024-01-01"_s, u"2025-01-01"_s, 1, 0, 0, 0, 0));
    db.updatehizmet_kalangunsayisi(id, 0);
    db.updatesatisdurum(id, 1);
    db.update_notification1ID(id, 42);
    // Unlike the five writes above, which log one line each, this one throws, and the rebuild
    // callback must not run.
    EXPECT_THROW(db.updateayar(1), DbError);
    EXPECT_EQ(rebuilds, 0);
    EXPECT_EQ(log.errors.size(), 5);
    for (const QString& line : log.errors)
        EXPECT_TRUE(line.contains(u"readonly"_s)) << line.toStdString();

    const auto records = all();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].register_, u"Reg"_s);
    EXPECT_EQ(records[0].kalangunsayisi, 10);
    EXPECT_EQ(records[0].satisdurumu, 0);
    EXPECT_EQ(records[0].notification1ID, 0);
}

TEST_F(Storage, ReadsOfABrokenFileThrow) {
    db.closeDB();
    QFile file(path + u"/manager.db"_s);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("this is not a database, just some text that is long enough to look like a header......");
    file.close();
    int dil = 0;
    // SQLite examines the header on first access rather than on opening, so the failure has to
    // surface from the read instead of passing for an empty table.
    EXPECT_THROW(db.ayar_oku(dil), DbError);
    std::vector<hizmetTablosu> records;
    EXPECT_THROW(db.hizmet_oku(records), DbError);
}

TEST_F(Storage, MissingFileIsNeverCreated) {
    db.closeDB();
    QFile::remove(path + u"/manager.db"_s);
    int dil = 0;
    // SQLite's plain open call would create an empty database here, which would hide the loss of
    // the file.
    EXPECT_THROW(db.ayar_oku(dil), DbError);
    EXPECT_FALSE(QFile::exists(path + u"/manager.db"_s));
}

TEST(Provisioning, MissingTemplateIsLoggedAndTheReadBackThrows) {
    QTemporaryDir data;
    QTemporaryDir assets;
    RecordingLog log;
    // The assets folder is empty, so there is nothing to copy: the error is logged before the
    // exception, and no file is left behind.
    EXPECT_THROW(filemanager::RereadFile(u"manager.db"_s, assets.path(), data.path(), log),
                 std::runtime_error);
    EXPECT_TRUE(log.has_error(u"missing from the read-only assets folder"_s));
    EXPECT_FALSE(QFile::exists(data.path() + u"/manager.db"_s));
}

} // namespace
