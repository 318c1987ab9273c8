#include "app_driver.h"
#include "fakes.h"
#include "storage/filemanager.h"
#include "storage/veritabani.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace {

// A manager.db as the template makes it, with records an earlier version stored, opened by this
// version and then again by code that knows only the records' own table.
TEST(Migration, AnEarlierFileIsOpenedAndStaysUsableByBothVersions) {
    QTemporaryDir folder;
    RecordingLog log;
    const QString path = folder.path();
    filemanager::RereadFile(u"manager.db"_s, test_assets_folder(), path, log);
    const QByteArray file = (path + u"/manager.db"_s).toUtf8();
    auto exec = [&](const char* sql) {
        sqlite3* raw = nullptr;
        EXPECT_EQ(sqlite3_open(file.constData(), &raw), SQLITE_OK);
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(raw, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(raw);
    };
    exec("INSERT INTO hizmetler (hizmettur, domain, register, bastarih, bittarih, kalangunsayisi) VALUES "
         "(1, 'eski.com', 'Reg', '2020-01-01', '2026-01-01', 300), (2, 'hesap', 'Host', '2020-01-01', "
         "'2026-01-01', 300)");

    {
        veritabani db(path, log, {});
        std::vector<hizmetTablosu> records;
        db.hizmet_oku(records);
        ASSERT_EQ(records.size(), 2u);
        EXPECT_EQ(records[0].domain, u"eski.com");
        EXPECT_TRUE(db.yenileme_oku().empty()); // the earlier records have no state: due at once
        YenilemeDurumu d;
        d.ID = records[0].ID;
        d.dogrulandi = 1'700'000'000;
        d.durumlar = u"ok"_s;
        ASSERT_TRUE(db.yenileme_yaz(d));
        EXPECT_EQ(db.yenileme_oku(), std::vector<YenilemeDurumu>{d});
        EXPECT_EQ(db.hizmetsayisi(300), 2);
    }
    {
        // Opening again changes nothing of what is kept.
        veritabani db(path, log, {});
        EXPECT_EQ(db.yenileme_oku().size(), 1u);
    }

    // The earlier version's statements on the migrated file: all sixteen columns by position, an
    // insert, a delete. The deleted record's state goes with it, and the ID SQLite hands out again
    // starts without one.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(file.constData(), &raw), SQLITE_OK);
    sqlite3_stmt* select = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(raw, "SELECT *FROM hizmetler", -1, &select, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(select), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_count(select), 16);
    sqlite3_finalize(select);
    sqlite3_close(raw);
    exec("DELETE FROM hizmetler WHERE domain = 'hesap'");
    exec("DELETE FROM hizmetler WHERE domain = 'eski.com'");
    exec("INSERT INTO hizmetler (hizmettur, domain, register, bastarih, bittarih, kalangunsayisi) VALUES "
         "(1, 'yeni.com', 'Reg', '2020-01-01', '2026-01-01', 300)");
    veritabani db(path, log, {});
    std::vector<hizmetTablosu> records;
    db.hizmet_oku(records);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_TRUE(db.yenileme_oku().empty());
}

// A file of the version that kept the registry's status but not yet its registrar, name servers and
// signing: its states keep their values and take the new ones, and the history table is there.
TEST(Migration, ARefreshStateOfTheEarlierVersionGainsTheRegistryColumns) {
    QTemporaryDir folder;
    RecordingLog log;
    const QString path = folder.path();
    filemanager::RereadFile(u"manager.db"_s, test_assets_folder(), path, log);
    const QByteArray file = (path + u"/manager.db"_s).toUtf8();
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(file.constData(), &raw), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw,
                           "CREATE TABLE yenileme (ID INTEGER PRIMARY KEY, elle INTEGER NOT NULL DEFAULT 0, "
                           "dogrulandi INTEGER NOT NULL DEFAULT 0, denendi INTEGER NOT NULL DEFAULT 0, "
                           "onceki_bittarih TEXT NOT NULL DEFAULT '', birakildi INTEGER NOT NULL DEFAULT 0, "
                           "durumlar TEXT NOT NULL DEFAULT '', silinme TEXT NOT NULL DEFAULT '');"
                           "INSERT INTO hizmetler (hizmettur, domain, bittarih, kalangunsayisi) VALUES "
                           "(1, 'eski.com', '2026-01-01', 300);"
                           "INSERT INTO yenileme (ID, dogrulandi, durumlar) VALUES (1, 1700000000, 'ok');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(raw);

    veritabani db(path, log, {});
    const std::vector<YenilemeDurumu> states = db.yenileme_oku();
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0].durumlar, u"ok");
    EXPECT_EQ(states[0].dogrulandi, 1'700'000'000);
    EXPECT_TRUE(states[0].kayitci.isEmpty());
    YenilemeDurumu d = states[0];
    d.kayitci = u"Reg"_s;
    d.isimsunuculari = u"ns1.eski.net\nns2.eski.net"_s;
    d.dnssec = u"signed"_s;
    d.kayit_bitis = u"2026-01-01"_s;
    ASSERT_TRUE(db.yenileme_yaz(d));
    EXPECT_EQ(db.yenileme_oku(), std::vector<YenilemeDurumu>{d});
    const GecmisKaydi change{0, 1, u"eski.com"_s, 1'700'000'100, u"registrar"_s, u"Old"_s, u"Reg"_s};
    const auto kimlik = db.gecmis_yaz(change);
    ASSERT_TRUE(kimlik);
    GecmisKaydi read = change;
    read.kimlik = *kimlik;
    EXPECT_EQ(db.gecmis_oku(1, u"eski.com"_s, 10), std::vector<GecmisKaydi>{read});
    EXPECT_TRUE(db.gecmis_oku(1, u"other.com"_s, 10).empty()) << "a history is its name's";
}

} // namespace
