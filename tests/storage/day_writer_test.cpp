#include "app_driver.h"
#include "fakes.h"
#include "refuse_writes.h"
#include "storage/day_writer.h"
#include "storage/filemanager.h"
#include "storage/veritabani.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace {

// A data folder with three records of 10 days each, the app's connection and a day writer beside it.
struct Folder {
    Folder() {
        filemanager::RereadFile(u"manager.db"_s, test_assets_folder(), path, log);
        for (const QString& name : {u"a.com"_s, u"b.com"_s, u"c.com"_s}) {
            db.inserthizmet(1, name, u"Reg"_s, u"2024-01-02"_s, u"2026-01-02"_s, 10, 0, 0, 0, 0, 0, 0, 0, 0,
                            0);
            ids.push_back(db.soneklenenID_bul());
        }
    }
    // Another process's write, on a connection of its own.
    void exec(const char* sql) const {
        sqlite3* raw = nullptr;
        sqlite3_open((path + u"/manager.db"_s).toUtf8().constData(), &raw);
        EXPECT_EQ(sqlite3_exec(raw, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
        sqlite3_close(raw);
    }
    std::vector<hizmetTablosu> read() {
        std::vector<hizmetTablosu> records;
        db.hizmet_oku(records);
        return records;
    }
    std::vector<int> days() {
        std::vector<int> out;
        for (const hizmetTablosu& r : read())
            out.push_back(r.kalangunsayisi);
        return out;
    }
    std::vector<veritabani::GunYazimi> a_day_later() const {
        std::vector<veritabani::GunYazimi> out;
        for (int id : ids)
            out.push_back({id, 10, 9});
        return out;
    }

    QTemporaryDir dir;
    QString path = dir.path();
    RecordingLog log;
    veritabani db{path, log, {}};
    DayWriter writer{path};
    std::vector<int> ids;
};

// On its own thread, as the app runs it: one commit, and each day only where the record still holds
// the days that were read.
TEST(DayWriter, StoresABatchOnItsOwnThreadWhereTheDaysReadStillStand) {
    Folder folder;
    folder.exec("UPDATE hizmetler SET kalangunsayisi = 50 WHERE domain = 'b.com'"); // saved since the read
    folder.writer.write(folder.a_day_later());
    const std::vector<DayWriter::Outcome> outcomes = folder.writer.finish();
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_TRUE(outcomes[0].error.isEmpty()) << outcomes[0].error.toStdString();
    EXPECT_EQ(outcomes[0].written, 2);
    EXPECT_EQ(folder.days(), (std::vector<int>{9, 50, 9}));
    EXPECT_FALSE(folder.writer.busy());
}

TEST(DayWriter, AFileThatRefusesWritesKeepsEveryDayAndSaysWhy) {
    Folder folder;
    refuse_writes(folder.path + u"/manager.db"_s);
    folder.writer.write(folder.a_day_later());
    const std::vector<DayWriter::Outcome> outcomes = folder.writer.finish();
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_FALSE(outcomes[0].error.isEmpty());
    EXPECT_EQ(outcomes[0].written, 0);
    EXPECT_EQ(folder.days(), (std::vector<int>{10, 10, 10}));
}

// The app's records as last read take the handed days at once, and stay valid after the writer's
// commit (no read of every record again) only when nothing else was written in between: any other
// writer's change must show in the next read.
TEST(DayWriter, TheRecordsAsReadFollowTheBatchOnlyWhenNothingElseCameBetween) {
    const struct {
        const char* what;
        const char* before_batch; // another process, after the app's read and before the batch
        const char* after_batch;  // another process, after the batch's commit and before the app looks
        bool refused;
        std::vector<int> days;
        QString first_name;
    } cases[] = {
        {"nothing else", nullptr, nullptr, false, {9, 9, 9}, u"a.com"_s},
        {"a write before the batch",
         "UPDATE hizmetler SET domain = 'x.com' WHERE domain = 'a.com'",
         nullptr,
         false,
         {9, 9, 9},
         u"x.com"_s},
        {"a write after the batch",
         nullptr,
         "UPDATE hizmetler SET domain = 'y.com' WHERE domain = 'a.com'",
         false,
         {9, 9, 9},
         u"y.com"_s},
        {"a batch that could not be stored", nullptr, nullptr, true, {10, 10, 10}, u"a.com"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Folder folder;
        std::function<void()> held;
        folder.writer.set_runner([&held](std::function<void()> work) { held = std::move(work); });
        folder.read();
        const std::vector<veritabani::GunYazimi> days = folder.a_day_later();
        folder.db.kalan_gunler_verildi(days);
        folder.writer.write(days);
        EXPECT_EQ(folder.days(), (std::vector<int>{9, 9, 9})) << "shown as handed over";
        if (c.before_batch)
            folder.exec(c.before_batch);
        if (c.refused)
            folder.exec(
                "CREATE TRIGGER refuse BEFORE UPDATE ON hizmetler BEGIN SELECT RAISE(ABORT, 'no'); END");
        ASSERT_TRUE(held);
        held();
        if (c.after_batch)
            folder.exec(c.after_batch);
        for (const DayWriter::Outcome& outcome : folder.writer.take_finished())
            folder.db.kalan_gunler_bitti(outcome.error.isEmpty(), outcome.counter);
        const std::vector<hizmetTablosu> records = folder.read();
        ASSERT_EQ(records.size(), 3u);
        EXPECT_EQ(records[0].domain, c.first_name);
        EXPECT_EQ(folder.days(), c.days);
    }
}

} // namespace
